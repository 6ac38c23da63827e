// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/MainThreadWrites.h"
#include "host/lv2/Lv2Transport.h"
#include "host/lv2/Lv2Uris.h"
#include "host/lv2/PresetNameMailbox.h"

#include "lv2/atom/atom.h"
#include "lv2/atom/forge.h"
#include "lv2/core/lv2.h"
#include "lv2/state/state.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class StereoDelayPlugIn;

// One LV2 plug-in instance hosting one plug-in object. It translates between the host's ports
// and the plug-in (control ports, transport, MIDI, the UI's messages, bypass, state) and decides
// nothing itself: the state record, value writes and MIDI handling are the plug-in object's own.
//
// Threads, as LV2 classes them: run() is the audio class; activate, deactivate and restore are
// instantiation calls that never overlap run(); save may overlap run(), so the preset name,
// which the UI's messages change in run(), passes through a lock-free mailbox.
class Lv2Plugin
{
public:
    // Null when the plug-in object cannot be made. Without urid:map the instance processes
    // audio and takes its control ports but reads no events, sends nothing and keeps no state.
    static Lv2Plugin* create(double sampleRate, const LV2_Feature* const* features);
    ~Lv2Plugin();

    void connectPort(uint32_t port, void* data);
    void activate();
    void deactivate();
    void run(uint32_t frames);

    LV2_State_Status save(LV2_State_Store_Function store, LV2_State_Handle handle);
    LV2_State_Status restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

private:
    Lv2Plugin(double sampleRate, const LV2_URID_Map* map,
              std::unique_ptr<StereoDelayPlugIn> plugIn);

    bool isEnabled() const;
    void applyControlPorts();
    void applyEvent(const LV2_Atom& atom);
    void applyEditorState(const LV2_Atom_Object& message);
    void renderRange(uint32_t begin, uint32_t end);
    LV2_State_Status restorePresetName(LV2_State_Retrieve_Function retrieve,
                                       LV2_State_Handle handle);

    void beginNotify();
    void sendEditorState();
    void sendFeedWhenDue(uint32_t frames);
    void endNotify();

    std::unique_ptr<StereoDelayPlugIn> plugIn;
    Lv2Uris uris;
    Lv2Transport transport;
    MainThreadWrites mainThreadWrites;
    PresetNameMailbox presetName;
    double sampleRate;

    std::array<const float*, 2> inputs{};
    std::array<float*, 2> outputs{};
    const LV2_Atom_Sequence* events = nullptr;
    LV2_Atom_Sequence* notify = nullptr;
    const float* enabled = nullptr;
    std::vector<const float*> controlPorts;
    // The value each control port had when last applied: a port applies only when it moves,
    // so that a restored state is not undone by ports that still hold older values.
    std::vector<float> lastPortValues;

    LV2_Atom_Forge forge{};
    LV2_Atom_Forge_Frame notifyFrame{};
    bool notifying = false;
    bool editorListening = false;
    uint32_t framesSinceFeed = 0;
    std::atomic<bool> bypassed{false};
    std::atomic<bool> editorStateDue{false};
};
