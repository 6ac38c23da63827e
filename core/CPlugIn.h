// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ControlInfo.h"
#include "core/ControlList.h"
#include "core/ControlRecord.h"
#include "core/ControlUpdateList.h"
#include "core/PlugInMessages.h"

// Whether a value write runs controlChanged at once or leaves it to the audio thread's next
// applyPendingControlChanges. Writers on any thread other than the audio thread defer.
enum class ControlNotification
{
    Now,
    Deferred,
};

inline constexpr uint32_t kJoystickXControlId = 32773;
inline constexpr uint32_t kJoystickYControlId = 32774;
inline constexpr uint32_t kAssignableButtonCount = 3;
// The buttons reach controlChanged with these ids, from the first on, without a control.
inline constexpr uint32_t kFirstAssignableButtonId = 50;

// The host-neutral plug-in object: its controls, value writes, joystick and virtual hooks.
// The host binding and the editor reach the effect only through this class.
class CPlugIn
{
public:
    CPlugIn();
    virtual ~CPlugIn();
    CPlugIn(const CPlugIn&) = delete;
    CPlugIn& operator=(const CPlugIn&) = delete;

    virtual bool prepareToProcess();
    // Framework contract for products without wantsBufferProcessing; never reached here.
    virtual bool processFrame(const float* in, float* out, uint32_t inChannels,
                              uint32_t outChannels);
    virtual bool controlChanged(uint32_t controlId);
    virtual bool initialize();
    virtual bool joystickChanged(float a, float b, float c, float d, float acMix, float bdMix);
    virtual bool processBuffers(float** inputs, float** outputs, uint32_t channels,
                                uint32_t frames);
    // processBuffers on 64-bit host buffers, for a plug-in that sets acceptsDoubleBuffers.
    virtual bool processDoubleBuffers(double** inputs, double** outputs, uint32_t channels,
                                      uint32_t frames);
    virtual bool noteOn(uint32_t channel, uint32_t note, uint32_t velocity);
    virtual bool noteOff(uint32_t channel, uint32_t note, uint32_t velocity, bool allNotesOff);
    virtual bool modWheelChanged(uint32_t channel, uint32_t value);
    virtual bool pitchBendChanged(uint32_t channel, int32_t value, float normalized);
    virtual bool clockTick();
    virtual bool rawMidiMessage(uint8_t channel, uint8_t status, uint8_t data1, uint8_t data2);
    virtual bool hostMessage(int32_t type, HostMessage* msg);
    virtual bool linkedControlUpdates(uint32_t controlId, float value, ControlUpdateList* list,
                                      bool fromHost);
    virtual void freeControlUpdateList(ControlUpdateList* list);
    virtual void* guiMessage(GuiMessage* msg);
    // The text a control shows for a whole value instead of the number (a note value), or null.
    virtual const char* valueLabel(uint32_t controlId, int32_t value) const;
    // Framework contract for products with hasAuxInput (a side chain); never reached here.
    virtual bool processAuxInput(AuxInputInfo* info);

    // Value writes. The plain value is limited to the control's range (NaN is ignored), stored in
    // the bound variable and then notified as `notification` says. An enumeration that keeps its
    // index is neither stored nor notified. Safe to call from any thread; only the audio thread
    // may use ControlNotification::Now while processing runs. Every write lands at once; the
    // controls that glide do so in the plug-in, from the stored value.
    void setNormalizedControlValue(uint32_t index, float normalized,
                                   ControlNotification notification = ControlNotification::Now);
    void setControlValue(uint32_t index, float plain,
                         ControlNotification notification = ControlNotification::Now);
    float getControlValue(uint32_t index) const;
    ControlRecord* findControlById(int32_t id) const;

    // Runs controlChanged for every control written with ControlNotification::Deferred since the
    // last call. The audio thread calls it at the start of each block.
    void applyPendingControlChanges();

    void getJoystick(float* x, float* y) const;
    void setJoystickX(float x, bool fromHost);
    void setJoystickY(float y, bool fromHost);

    bool isSynth = false;
    bool wantsAllMidi = false;
    bool wantsBufferProcessing = false;
    bool acceptsDoubleBuffers = false;
    int32_t sampleRate = 44100;
    std::array<std::string, kPresetSlotCount> presetNames;
    std::string pluginName = "Murmex Delay";
    // The preset the settings came from, as the editor shows it; kept with the host's state.
    // Main thread only.
    std::string currentPresetName;
    bool hasCustomEditor = false;
    int32_t hasAuxInput = 0;
    int32_t sampleAccurateControls = 0;
    int32_t controlGranularity = 0;
    int32_t infiniteTail = 0;
    float latencySamples = 0.0f;
    float tailMs = 500.0f;
    std::array<std::string, kAssignableButtonCount> assignableButtonNames{"B1", "B2", "B3"};
    ControlRecord joystickX;
    ControlRecord joystickY;
    HostTimeInfo hostTimeInfo;
    // The host's bypass switch, handed over by the format adapter before each block and before
    // prepareToProcess: the plug-in fades its output to the dry input while it is on.
    bool hostBypass = false;
    // Raised by a state load: the next block applies Power and the bypass at once, unfaded, so
    // that a session opens in its state.
    std::atomic<bool> switchesLoaded{false};
    ControlRecord** controlArray = nullptr;
    uint32_t controlCount = 0;
    ControlInfo* controlInfoArray = nullptr;
    ControlList controlList;

protected:
    // The framework's part of the control setup, run after the derived class appended its
    // controls.
    void finishControlSetup();

private:
    enum class IntConversion
    {
        Round,
        Truncate,
    };

    void writeControlValue(uint32_t index, float plain, IntConversion intConversion,
                           ControlNotification notification);
    void notifyControlChanged(uint32_t index, ControlNotification notification);
    void setJoystickAxis(ControlRecord& axis, float value, bool fromHost);
    void storeJoystickAxis(ControlRecord& axis, float value);
    void reportJoystick();
    void applySnapshot(const HostMessage& msg);
    void collectMeters(HostMessage& msg);
    bool messageMatchesControls(const HostMessage& msg) const;

    std::vector<ControlRecord*> controlPointers;
    std::vector<ControlInfo> controlInfos;
    std::unique_ptr<std::atomic<bool>[]> controlChangePending;
    std::atomic<bool> anyControlChangePending{false};
};
