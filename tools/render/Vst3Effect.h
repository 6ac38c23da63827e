// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/render/RenderHostContext.h"
#include "tools/render/Vst3Bundle.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <string>

// The effect of a loaded bundle, created and initialised the way a host does it: one object that
// is component, processor and controller. Releasing it stops processing, deactivates and
// terminates it first, as far as it got.
class Vst3Effect
{
public:
    Vst3Effect() = default;
    Vst3Effect(const Vst3Effect&) = delete;
    Vst3Effect& operator=(const Vst3Effect&) = delete;
    ~Vst3Effect() { release(); }

    bool create(Vst3Bundle& bundle, RenderHostContext& hostContext, std::string& error);
    // Called once the component is active: processing starts, and stops again on release.
    void startProcessing();
    void release();

    // One block of stereo 32-bit audio through the processor, the way a host hands it over.
    // Either parameter-change list and the context may be null.
    Steinberg::tresult processStereo(float** inputs, float** outputs, Steinberg::int32 frames,
                                     Steinberg::int32 processMode,
                                     Steinberg::Vst::IParameterChanges* inputChanges,
                                     Steinberg::Vst::IParameterChanges* outputChanges,
                                     Steinberg::Vst::ProcessContext* context);

    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;

private:
    bool initialized = false;
    bool active = false;
};
