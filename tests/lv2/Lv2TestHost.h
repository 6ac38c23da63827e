// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <lilv/lilv.h>

#include "lv2/atom/forge.h"
#include "lv2/state/state.h"
#include "lv2/urid/urid.h"
#include "tools/common/UridTable.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A small LV2 host on liblilv: the built bundle in a world of its own, a URID map, and
// instances whose ports it owns.
class Lv2TestHost
{
public:
    Lv2TestHost();
    ~Lv2TestHost();
    Lv2TestHost(const Lv2TestHost&) = delete;
    Lv2TestHost& operator=(const Lv2TestHost&) = delete;

    const LilvPlugin* plugin() const { return found; }
    LilvWorld* lilvWorld() const { return world; }
    LV2_URID map(const char* uri) { return urids.map(uri); }
    const char* unmap(LV2_URID urid) const { return urids.unmap(urid); }
    LV2_URID_Map* uridMap() { return urids.mapFeature(); }
    LV2_URID_Unmap* uridUnmap() { return urids.unmapFeature(); }
    const LV2_Feature* const* features() const { return featureList.data(); }

private:
    LilvWorld* world = nullptr;
    const LilvPlugin* found = nullptr;
    UridTable urids;
    LV2_Feature mapEntry{};
    std::array<const LV2_Feature*, 2> featureList{};
};

// One running instance. Control ports start at their Turtle defaults; events queued before a
// run() travel in that run's events port.
class Lv2TestInstance
{
public:
    struct Options
    {
        double sampleRate = 48000.0;
        bool connectAtomPorts = true;
    };

    Lv2TestInstance(Lv2TestHost& host, Options options);
    ~Lv2TestInstance();
    Lv2TestInstance(const Lv2TestInstance&) = delete;
    Lv2TestInstance& operator=(const Lv2TestInstance&) = delete;

    bool valid() const { return instance != nullptr; }
    void setControl(uint32_t position, float value);
    void setEnabled(bool enabled) { enabledPort = enabled ? 1.0f : 0.0f; }

    void queuePosition(double bpm, double speed, int64_t frame, uint32_t at = 0);
    void queueMidi(uint8_t status, uint8_t data1, uint8_t data2, uint32_t at = 0);
    void queueEditorHello(uint32_t at = 0);
    void queueEditorState(const std::string& presetName, uint32_t at = 0);
    // The joystick as the UI moves it: 0..1 on each axis.
    void queueJoystick(float x, float y, uint32_t at = 0);

    // Processes the input in blocks of the given sizes, cycling through them; in place when
    // `inPlace` (the host hands the same buffers to input and output).
    void render(const std::vector<float>& left, const std::vector<float>& right,
                std::vector<float>& outLeft, std::vector<float>& outRight,
                const std::vector<uint32_t>& blockSizes, bool inPlace = false);
    // One block of silence of `frames` frames.
    void runSilence(uint32_t frames);

    // The objects the last run sent on the notify port, each as its atom's bytes.
    const std::vector<std::vector<uint8_t>>& notifications() const { return sent; }

    // The state interface, called as a host calls it.
    struct SavedProperty
    {
        LV2_URID key = 0;
        LV2_URID type = 0;
        uint32_t flags = 0;
        std::vector<uint8_t> value;
    };
    std::vector<SavedProperty> save();
    // Restores one property (`present` false: none at all).
    LV2_State_Status restore(const SavedProperty& property, bool present = true);

    // The instance as lilv keeps it in a session (port values and state), and back.
    LilvState* sessionState();
    void restoreSession(const LilvState& state);
    const std::vector<float>& controlValues() const { return controls; }

private:
    void run(uint32_t frames);
    void beginEvents();
    void collectNotifications();
    float* controlPort(const char* symbol);

    Lv2TestHost& host;
    LilvInstance* instance = nullptr;
    bool active = false;
    const LV2_State_Interface* state = nullptr;
    std::vector<float> controls;
    float enabledPort = 1.0f;
    std::vector<uint64_t> eventsBuffer;
    std::vector<uint64_t> notifyBuffer;
    LV2_Atom_Forge forge{};
    LV2_Atom_Forge_Frame sequenceFrame{};
    std::vector<std::vector<uint8_t>> sent;
    std::array<std::vector<float>, 4> blockBuffers;
};
