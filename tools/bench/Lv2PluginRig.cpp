// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/bench/Lv2PluginRig.h"

#include "core/ControlCatalogue.h"
#include "host/lv2/Lv2Protocol.h"
#include "tools/render/SignalGenerator.h"

#include "lv2/atom/forge.h"
#include "lv2/time/time.h"

#include <algorithm>
#include <cmath>

#include <dlfcn.h>

namespace
{

// Byte size of both the events and notify buffers. These are held as 1024 uint64_t words, which
// keeps the atom data 8-byte aligned as LV2 atoms need.
constexpr size_t kAtomBufferBytes = 8192;

} // namespace

// setUp activates every instance it creates before returning true, so a non-null instance here is
// active. The library is closed only after the instance is cleaned up, since its code lives there.
Lv2PluginRig::~Lv2PluginRig()
{
    if (instance)
    {
        descriptor->deactivate(instance);
        descriptor->cleanup(instance);
    }
    if (library)
        dlclose(library);
}

// Loads the binary, takes descriptor 0 from lv2_descriptor and instantiates it with a URID map
// feature. Buffers and ports are prepared next, and activation comes last. Failure may leave the
// library open, and the destructor closes it.
bool Lv2PluginRig::setUp(const std::string& bundlePath, int32_t framesPerBlock, double tempoBpm,
                         std::string& error)
{
    const std::string binary = bundlePath + "/" + Lv2Protocol::kPluginBinary;
    // RTLD_NOW resolves every symbol at load, so an unresolved one fails here rather than mid-run.
    library = dlopen(binary.c_str(), RTLD_NOW | RTLD_LOCAL);
    using Entry = const LV2_Descriptor* (*)(uint32_t);
    const auto entry =
        library ? reinterpret_cast<Entry>(dlsym(library, "lv2_descriptor")) : nullptr;
    // A missing library, entry point or descriptor all end in the same error.
    descriptor = entry ? entry(0) : nullptr;
    if (!descriptor)
    {
        error = "cannot load the LV2 plug-in " + binary;
        return false;
    }
    // The feature list is null-terminated, and the forge shares the rig's map. URIDs written into
    // events therefore match those the plug-in maps. These are members so the pointers handed to
    // instantiate stay valid for the rig's life.
    mapFeature = {LV2_URID__map, urids.mapFeature()};
    features = {&mapFeature, nullptr};
    lv2_atom_forge_init(&forge, urids.mapFeature());
    instance = descriptor->instantiate(descriptor, sampleRate, bundlePath.c_str(), features.data());
    if (!instance)
    {
        error = "the LV2 plug-in cannot be instantiated";
        return false;
    }
    blockFrames = framesPerBlock;
    tempo = tempoBpm;
    const AudioBuffer noise = SignalGenerator::generate(SignalSpec{SignalKind::noise},
                                                        47.0 * 1024 / sampleRate, sampleRate);
    inputSignal = {noise.channels[0], noise.channels[1]};
    for (auto& channel : outputBlock)
        channel.assign(static_cast<size_t>(blockFrames), 0.0f);
    // One float per catalogue control, at its default and in catalogue order, matching the control
    // ports from kFirstControlPort on. The vector is never resized after connectPorts, so the
    // connected pointers stay valid.
    for (const ControlDescription& control : ControlCatalogue::controls())
        controls.push_back(static_cast<float>(control.defaultValue));
    events.assign(kAtomBufferBytes / sizeof(uint64_t), 0);
    notify.assign(kAtomBufferBytes / sizeof(uint64_t), 0);
    connectPorts();
    // Activated after every port except the inputs is connected; processBlock connects the inputs
    // per block.
    descriptor->activate(instance);
    return true;
}

void Lv2PluginRig::connectPorts()
{
    for (uint32_t position = 0; position < controls.size(); ++position)
        descriptor->connect_port(instance, Lv2Protocol::kFirstControlPort + position,
                                 &controls[position]);
    descriptor->connect_port(instance, Lv2Protocol::kEnabled, &enabled);
    descriptor->connect_port(instance, Lv2Protocol::kEvents, events.data());
    descriptor->connect_port(instance, Lv2Protocol::kNotify, notify.data());
    descriptor->connect_port(instance, Lv2Protocol::kOutputLeft, outputBlock[0].data());
    descriptor->connect_port(instance, Lv2Protocol::kOutputRight, outputBlock[1].data());
}

// A host writes the events port's sequence for every block, and a transport position when
// it changes: here once, as playback starts.
void Lv2PluginRig::writeEvents(bool withPosition)
{
    // The forge is pointed back at the buffer's start each block, so the sequence is rewritten
    // rather than appended.
    lv2_atom_forge_set_buffer(&forge, reinterpret_cast<uint8_t*>(events.data()), kAtomBufferBytes);
    LV2_Atom_Forge_Frame sequence;
    // Unit 0 means event times are given in frames.
    lv2_atom_forge_sequence_head(&forge, &sequence, 0);
    if (withPosition)
    {
        LV2_Atom_Forge_Frame position;
        // The position event is stamped at frame 0, the start of the block.
        lv2_atom_forge_frame_time(&forge, 0);
        lv2_atom_forge_object(&forge, &position, 0, urids.map(LV2_TIME__Position));
        lv2_atom_forge_key(&forge, urids.map(LV2_TIME__beatsPerMinute));
        lv2_atom_forge_float(&forge, static_cast<float>(tempo));
        lv2_atom_forge_key(&forge, urids.map(LV2_TIME__speed));
        lv2_atom_forge_float(&forge, 1.0f);
        lv2_atom_forge_pop(&forge, &position);
    }
    // Closing the sequence frame fixes its size, so blocks after the first carry an empty
    // sequence.
    lv2_atom_forge_pop(&forge, &sequence);
}

void Lv2PluginRig::warmUp(double seconds)
{
    const auto blocks = std::lround(seconds * sampleRate / blockFrames);
    for (long block = 0; block < blocks; ++block)
        processBlock();
}

void Lv2PluginRig::processBlock()
{
    writeEvents(!positionSent);
    positionSent = true;
    auto* notifyBuffer = reinterpret_cast<LV2_Atom_Sequence*>(notify.data());
    // Before each run, the notify size is reset to the space the plug-in may fill, 8192 - 8 = 8184
    // bytes.
    notifyBuffer->atom.size = static_cast<uint32_t>(kAtomBufferBytes - sizeof(LV2_Atom));
    // The inputs are reconnected to the signal at readFrame, so no audio is copied per block.
    descriptor->connect_port(instance, Lv2Protocol::kInputLeft, inputSignal[0].data() + readFrame);
    descriptor->connect_port(instance, Lv2Protocol::kInputRight, inputSignal[1].data() + readFrame);
    descriptor->run(instance, static_cast<uint32_t>(blockFrames));
    readFrame += static_cast<size_t>(blockFrames);
    if (readFrame + static_cast<size_t>(blockFrames) > inputSignal[0].size())
        readFrame = 0;
}
