// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/skin/DelayHelper.h"

#include <string>
#include <string_view>

// The process-wide colour and font provider. Every open editor holds a Lease; all of them
// share one DelayHelper, which lives until the last lease is released, so closing one
// editor never leaves another with a dangling provider. GUI thread only.
class SkinProvider
{
public:
    class Lease
    {
    public:
        Lease(Lease&& other) noexcept;
        Lease& operator=(Lease&& other) noexcept;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease();

        DelayHelper& helper() const;

    private:
        friend class SkinProvider;
        Lease() = default;
        bool held = false;
    };

    // Registers one more editor: creates the shared helper if none exists, (re)fills the
    // registry and starts the colour scheme at 0.
    static Lease acquire();

    // The current providers; null while no editor holds a lease.
    static IZarnikGUIColors* colors();
    static IZarnikGUIFonts* fonts();

    // The resource name of a logical image name in the current scheme (scheme 0 while no
    // provider exists); empty for unknown names.
    static std::string resourceNameFor(std::string_view name);
};
