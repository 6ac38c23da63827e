// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/platform/win32/Win32Factories.h"

#include <objbase.h>

namespace Kit::Platform::Win32Factories
{

ID2D1Factory* direct2D()
{
    static ID2D1Factory* const factory = []
    {
        ID2D1Factory* created = nullptr;
        if (FAILED(D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, __uuidof(ID2D1Factory),
                                     nullptr, reinterpret_cast<void**>(&created))))
            return static_cast<ID2D1Factory*>(nullptr);
        return created;
    }();
    return factory;
}

IDWriteFactory* directWrite()
{
    static IDWriteFactory* const factory = []
    {
        IDWriteFactory* created = nullptr;
        if (FAILED(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory),
                                       reinterpret_cast<IUnknown**>(&created))))
            return static_cast<IDWriteFactory*>(nullptr);
        return created;
    }();
    return factory;
}

IWICImagingFactory* imaging()
{
    static IWICImagingFactory* const factory = []
    {
        // The imaging factory is a COM class: the UI thread of a host has COM set up
        // already, a test program may not (a second call only counts a reference).
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        IWICImagingFactory* created = nullptr;
        if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IWICImagingFactory, reinterpret_cast<void**>(&created))))
            return static_cast<IWICImagingFactory*>(nullptr);
        return created;
    }();
    return factory;
}

} // namespace Kit::Platform::Win32Factories
