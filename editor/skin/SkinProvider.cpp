// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/skin/SkinProvider.h"

#include "editor/skin/SkinRegistry.h"

#include <memory>
#include <utility>

namespace
{
// Holds the helper that every lease shares and the number of live leases. release frees the helper
// when the count reaches zero.
struct SharedState
{
    std::unique_ptr<DelayHelper> helper;
    int32_t leaseCount = 0;
};

SharedState& shared()
{
    static SharedState state;
    return state;
}

void release()
{
    SharedState& state = shared();
    // Only the release that brings the count to zero destroys the helper.
    if (--state.leaseCount == 0)
        state.helper.reset();
}
} // namespace

// The moved-from lease stops holding, so only one of the two releases on destruction.
SkinProvider::Lease::Lease(Lease&& other) noexcept : held(std::exchange(other.held, false)) {}

SkinProvider::Lease& SkinProvider::Lease::operator=(Lease&& other) noexcept
{
    if (this != &other)
    {
        // This lease's own hold is dropped before it takes over the other's; otherwise the count
        // would stay one too high.
        if (held)
            release();
        held = std::exchange(other.held, false);
    }
    return *this;
}

SkinProvider::Lease::~Lease()
{
    if (held)
        release();
}

DelayHelper& SkinProvider::Lease::helper() const
{
    // Valid only while some lease holds the helper.
    return *shared().helper;
}

SkinProvider::Lease SkinProvider::acquire()
{
    SharedState& state = shared();
    // A helper left by another editor is reused. The registry is refilled and the scheme reset to
    // 0, which is what a fresh helper's constructor and default member give.
    if (state.helper)
    {
        SkinRegistry::fill();
        state.helper->setColorScheme(0);
    }
    else
    {
        state.helper = std::make_unique<DelayHelper>();
    }
    ++state.leaseCount;
    Lease lease;
    lease.held = true;
    return lease;
}

IZarnikGUIColors* SkinProvider::colors()
{
    return shared().helper.get();
}

IZarnikGUIFonts* SkinProvider::fonts()
{
    return shared().helper.get();
}

std::string SkinProvider::resourceNameFor(std::string_view name)
{
    const IZarnikGUIColors* provider = colors();
    return SkinRegistry::resourceNameFor(name, provider ? provider->getColorScheme() : 0);
}
