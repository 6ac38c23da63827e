// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DenormalGuard.h"

#if defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>

namespace
{
constexpr unsigned int kFlushToZero = 0x8000;
constexpr unsigned int kDenormalsAreZero = 0x0040;
} // namespace

DenormalGuard::DenormalGuard() : savedMode(_mm_getcsr())
{
    _mm_setcsr(savedMode | kFlushToZero | kDenormalsAreZero);
}

DenormalGuard::~DenormalGuard()
{
    _mm_setcsr(savedMode);
}
#else
// Processors without a flush mode in reach compute denormals at full cost.
DenormalGuard::DenormalGuard() = default;
DenormalGuard::~DenormalGuard() = default;
#endif
