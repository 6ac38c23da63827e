// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace Kit
{
class CControl;
}
struct ControlRecord;
class ZDGUIScoreboardDisplay;

// What the editor's two-line display shows and when: the preset name, or for a while the value
// of a control that was hovered, touched or changed (or a new host tempo), with fades between
// them on the editor's 50 ms timer ticks. One per open editor; GUI thread only.
class ValueDisplay
{
public:
    ValueDisplay();

    // The display view to drive; null while the editor has none (closed, or rebuilding).
    void attach(ZDGUIScoreboardDisplay* display);

    // Shows the name at once.
    void setPresetName(const std::string& name);
    // Only remembers the name (a "*" for a modified preset); it shows the next time the display
    // returns to the preset name.
    void setPresetNameQuietly(const std::string& name) { currentPresetName = name; }
    const std::string& presetName() const { return currentPresetName; }

    // The value of a bound control with its caption, at once and fully visible. Nothing
    // happens without a control or record, for controls other than knobs and sliders, and
    // while a hold is on (the burst of updates after an open or preset load).
    void showControlValue(const Kit::CControl* control, const ControlRecord* record);
    // The mouse left a control: its value stays for 2.5 s, then the preset name fades back in.
    void startFadeOut();
    // A value shown for a change the host made: no mouse will leave its control, so it
    // lingers and fades like a left one (nothing happens while the hold is on).
    void letShownValueFade();
    void showTempo(double bpm);
    // After an open, a rebuild or a preset load: the preset name, and no values until the
    // next tick.
    void holdAndShowPreset();
    // One 50 ms timer tick.
    void tick();

    int32_t getCountdown() const { return countdown; }
    bool isFadingOut() const { return fadingOut; }
    bool isHolding() const { return hold; }

private:
    void showLines(const std::string& main, const std::string& top);
    void setAlpha(int32_t alpha);

    ZDGUIScoreboardDisplay* display = nullptr;
    std::string currentPresetName = "Init";
    int32_t countdown = 0;
    bool fadingOut = false;
    bool hold = false;
    bool showingValue = false;
};
