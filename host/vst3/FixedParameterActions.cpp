// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/vst3/FixedParameterActions.h"

#include "core/CPlugIn.h"
#include "host/vst3/FixedParameters.h"
#include "host/vst3/MidiEventDispatch.h"

namespace VST3Binding
{

using namespace Steinberg::Vst;

namespace
{

// One row of the dispatch table: the host parameter id and what a change of it does. The bypass
// flag is passed to every action so that the bypass row can store into it without touching the
// plug-in.
struct FixedParameterAction
{
    ParamID id;
    void (*apply)(CPlugIn& plugIn, std::atomic<bool>& bypass, double value);
};

// Narrows to float, then scales 0..1 onto 0..127 with truncation. For example, 0.5 becomes 63.5,
// which becomes 63.
uint8_t midiData(double value)
{
    return static_cast<uint8_t>(scaledTo127(static_cast<float>(value)));
}

// Sends a raw message on channel 0, with the controller number, the value on the 0..127 scale and
// a trailing 0.
void sendController(CPlugIn& plugIn, uint8_t controller, double value)
{
    plugIn.rawMidiMessage(0, controller, midiData(value), 0);
}

constexpr uint8_t kChannelPressureStatus = 0xD0;
// The extreme negative bend is a special case, because -1.0 times kPitchBendSteps would only reach
// -8191.
constexpr int32_t kPitchBendLowest = -8192;
constexpr int32_t kPitchBendSteps = 8191;

// Searched linearly by applyFixedParameterChange. The three button rows map kFirstButtonId + k
// onto the plug-in's assignable button k and ignore the value. Sustain sends 127 above 0.5 and 0
// otherwise. All Notes Off also ignores the value.
const FixedParameterAction kFixedParameterActions[] = {
    {kFirstButtonId,
     [](CPlugIn& p, std::atomic<bool>&, double) { p.controlChanged(kFirstAssignableButtonId); }},
    {kFirstButtonId + 1, [](CPlugIn& p, std::atomic<bool>&, double)
     { p.controlChanged(kFirstAssignableButtonId + 1); }},
    {kFirstButtonId + 2, [](CPlugIn& p, std::atomic<bool>&, double)
     { p.controlChanged(kFirstAssignableButtonId + 2); }},
    {kJoystickXId, [](CPlugIn& p, std::atomic<bool>&, double v)
     { p.setJoystickX(static_cast<float>(joystickPositionOf(v)), true); }},
    {kJoystickYId, [](CPlugIn& p, std::atomic<bool>&, double v)
     { p.setJoystickY(static_cast<float>(joystickPositionOf(v)), true); }},
    {kBypassId, [](CPlugIn&, std::atomic<bool>& bypass, double v)
     { bypass.store(bypassOf(v), std::memory_order_relaxed); }},
    {kPitchBendId,
     [](CPlugIn& p, std::atomic<bool>&, double v)
     {
         // Maps 0..1 onto -1..1: 0 gives -1, 0.5 gives 0 and 1 gives 1.
         const double bend = 2.0 * v - 1.0;
         // For example, v = 1 gives 8191. v = 0.75 gives a bend of 0.5, then 4095.5, truncated to
         // 4095. v = 0 gives -8192.
         const int32_t value =
             bend == -1.0 ? kPitchBendLowest : static_cast<int32_t>(bend * kPitchBendSteps);
         // The plug-in receives both the integer bend and the -1..1 bend as a float.
         p.pitchBendChanged(0, value, static_cast<float>(bend));
     }},
    {kModWheelId,
     [](CPlugIn& p, std::atomic<bool>&, double v) { p.modWheelChanged(0, midiData(v)); }},
    {kMidiVolumeId, [](CPlugIn& p, std::atomic<bool>&, double v) { sendController(p, 7, v); }},
    {kMidiPanId, [](CPlugIn& p, std::atomic<bool>&, double v) { sendController(p, 10, v); }},
    {kMidiExpressionId, [](CPlugIn& p, std::atomic<bool>&, double v) { sendController(p, 11, v); }},
    {kSustainPedalId, [](CPlugIn& p, std::atomic<bool>&, double v)
     { p.rawMidiMessage(0, 64, static_cast<float>(v) > 0.5f ? 127 : 0, 0); }},
    {kChannelPressureId, [](CPlugIn& p, std::atomic<bool>&, double v)
     { p.rawMidiMessage(0, kChannelPressureStatus, midiData(v), 0); }},
    {kAllNotesOffId, [](CPlugIn& p, std::atomic<bool>&, double) { p.noteOff(0, 0, 0, true); }},
};

} // namespace

// The first row with a matching id runs and the search stops there. An id that no row holds
// changes nothing.
void applyFixedParameterChange(CPlugIn& plugIn, std::atomic<bool>& bypass, ParamID id,
                               double normalized)
{
    for (const FixedParameterAction& action : kFixedParameterActions)
    {
        if (action.id == id)
        {
            action.apply(plugIn, bypass, normalized);
            return;
        }
    }
}

} // namespace VST3Binding
