// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <d2d1.h>
#include <dwrite.h>
#include <wincodec.h>

namespace Kit::Platform::Win32Factories
{

// The process-wide Direct2D, DirectWrite and WIC factories, created on first use. They
// live as long as the process: releasing them from a static destructor could run after
// the system libraries behind them are gone. Null when the system refuses.
ID2D1Factory* direct2D();
IDWriteFactory* directWrite();
IWICImagingFactory* imaging();

} // namespace Kit::Platform::Win32Factories
