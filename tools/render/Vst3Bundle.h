// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pluginterfaces/base/ipluginbase.h"

#include <string>

// A VST3 plug-in library opened the way a Linux host opens it: the binary found inside the
// .vst3 bundle, loaded, entered through ModuleEntry and asked for its factory. Closing undoes
// all of it in reverse order.
class Vst3Bundle
{
public:
    Vst3Bundle() = default;
    ~Vst3Bundle();

    Vst3Bundle(const Vst3Bundle&) = delete;
    Vst3Bundle& operator=(const Vst3Bundle&) = delete;

    bool open(const std::string& bundlePath, std::string& error);
    void close();

    Steinberg::IPluginFactory* factory() const { return pluginFactory; }
    // The first audio effect class the factory offers.
    bool findEffectClass(Steinberg::TUID classId, std::string& error) const;

    // "X.vst3" is a bundle folder holding Contents/x86_64-linux/X.so; any other path names
    // the library itself.
    static std::string binaryPathOf(const std::string& bundlePath);

private:
    void* library = nullptr;
    bool entered = false;
    Steinberg::IPluginFactory* pluginFactory = nullptr;
};
