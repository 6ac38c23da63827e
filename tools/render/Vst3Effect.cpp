// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/Vst3Effect.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
// Returns the interface with its reference count raised by a successful query, or null when object
// is null or does not offer the interface. The caller must release what it gets back.
template <typename Interface> Interface* queryFrom(FUnknown* object)
{
    void* pointer = nullptr;
    if (!object || object->queryInterface(Interface::iid, &pointer) != kResultOk)
        return nullptr;
    return static_cast<Interface*>(pointer);
}
} // namespace

// Creates the effect class that the bundle names, asks that same object for its processor and
// controller interfaces, then initialises it with the host context. On any failure it returns
// false and sets error. Pointers already obtained stay set until release drops them.
bool Vst3Effect::create(Vst3Bundle& bundle, RenderHostContext& hostContext, std::string& error)
{
    TUID classId;
    if (!bundle.findEffectClass(classId, error))
        return false;
    void* created = nullptr;
    if (bundle.factory()->createInstance(reinterpret_cast<FIDString>(classId), IComponent::iid,
                                         &created) != kResultOk)
    {
        error = "the plug-in's effect could not be created";
        return false;
    }
    // created holds the reference that createInstance gave. The two queries below each take their
    // own reference, which is why release drops all three.
    component = static_cast<IComponent*>(created);
    processor = queryFrom<IAudioProcessor>(component);
    controller = queryFrom<IEditController>(component);
    if (!processor || !controller)
    {
        error = "the effect is not a single-object VST3 effect (processor and controller in one)";
        return false;
    }
    // Recording initialized means release calls terminate only on a component that accepted
    // initialize.
    initialized = component->initialize(static_cast<IHostApplication*>(&hostContext)) == kResultOk;
    if (!initialized)
    {
        error = "the effect refused to initialise";
        return false;
    }
    // The host context is set as the controller's component handler. Release clears it again
    // before terminate.
    controller->setComponentHandler(&hostContext);
    return true;
}

void Vst3Effect::startProcessing()
{
    processor->setProcessing(true);
    // Only after this does release turn processing off and deactivate the component.
    active = true;
}

void Vst3Effect::release()
{
    // Teardown reverses the set-up order. First processing stops and the component is deactivated,
    // then the handler is detached and terminate called, and only then are the references dropped.
    if (active)
    {
        processor->setProcessing(false);
        component->setActive(false);
    }
    if (initialized)
    {
        controller->setComponentHandler(nullptr);
        component->terminate();
    }
    // The controller and processor references go before the component's own. Null entries left by
    // a create that stopped early are skipped.
    for (FUnknown* held : {static_cast<FUnknown*>(controller), static_cast<FUnknown*>(processor),
                           static_cast<FUnknown*>(component)})
        if (held)
            held->release();
    // Clearing every member and flag makes a second release, such as the destructor's after an
    // explicit call, do nothing.
    controller = nullptr;
    processor = nullptr;
    component = nullptr;
    initialized = false;
    active = false;
}

tresult Vst3Effect::processStereo(float** inputs, float** outputs, int32 frames, int32 processMode,
                                  IParameterChanges* inputChanges, IParameterChanges* outputChanges,
                                  ProcessContext* context)
{
    // The bus descriptions and ProcessData live on the stack for this one call only. Each bus
    // reads two channel pointers, so inputs and outputs must each point at two arrays of at least
    // frames samples.
    AudioBusBuffers inputBus{};
    inputBus.numChannels = 2;
    inputBus.channelBuffers32 = inputs;
    AudioBusBuffers outputBus{};
    outputBus.numChannels = 2;
    outputBus.channelBuffers32 = outputs;
    ProcessData data{};
    data.processMode = processMode;
    data.symbolicSampleSize = kSample32;
    data.numSamples = frames;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &inputBus;
    data.outputs = &outputBus;
    data.inputParameterChanges = inputChanges;
    data.outputParameterChanges = outputChanges;
    data.processContext = context;
    return processor->process(data);
}
