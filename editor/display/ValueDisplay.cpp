// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/display/ValueDisplay.h"

#include "editor/display/ValueText.h"
#include "editor/views/ZDGUIScoreboardDisplay.h"

#include <cstdio>

namespace
{
// Ticks of 50 ms: a value stays 50 ticks after the mouse leaves, then fades out over 10 and
// the preset name fades in over 9.
constexpr int32_t kLingerTicks = 60;
constexpr int32_t kFadeTicks = 10;
constexpr int32_t kFadeInStart = 9;
// Alpha moves 25 per tick, so nine fade steps span 25..225 and the last tick jumps to 255.
constexpr int32_t kAlphaStep = 25;
constexpr int32_t kOpaque = 255;
} // namespace

ValueDisplay::ValueDisplay() = default;

void ValueDisplay::attach(ZDGUIScoreboardDisplay* newDisplay)
{
    display = newDisplay;
}

void ValueDisplay::showLines(const std::string& main, const std::string& top)
{
    if (!display)
        return;
    display->setMainText(main);
    display->setTopText(top);
}

void ValueDisplay::setAlpha(int32_t alpha)
{
    if (!display)
        return;
    display->setMainAlpha(alpha);
    display->setTopAlpha(alpha);
}

void ValueDisplay::setPresetName(const std::string& name)
{
    currentPresetName = name;
    showingValue = false;
    showLines(currentPresetName, "");
    setAlpha(kOpaque);
}

void ValueDisplay::showControlValue(const Kit::CControl* control, const ControlRecord* record)
{
    // During a hold nothing is shown; countdown 10 makes the next tick end the hold and fade the
    // preset name in from alpha 25.
    if (hold)
    {
        countdown = kFadeTicks;
        fadingOut = false;
        return;
    }
    if (!control || !record)
        return;
    const auto text = ValueText::of(*control, *record);
    if (!text)
        return;
    // Countdown 0 cancels any linger or fade, so each tick keeps the value opaque until
    // startFadeOut.
    countdown = 0;
    fadingOut = false;
    setAlpha(kOpaque);
    showLines(text->value, text->caption);
    showingValue = true;
}

void ValueDisplay::startFadeOut()
{
    countdown = kLingerTicks;
    fadingOut = true;
}

void ValueDisplay::letShownValueFade()
{
    if (showingValue && !fadingOut && !hold)
        startFadeOut();
}

void ValueDisplay::showTempo(double bpm)
{
    char text[32] = {};
    // 120 bpm shows as "120.00"; the tempo then lingers and fades like the value of a control the
    // mouse left.
    std::snprintf(text, sizeof text, "%.2f", bpm);
    showLines(text, "Tempo");
    setAlpha(kOpaque);
    startFadeOut();
}

void ValueDisplay::holdAndShowPreset()
{
    showingValue = false;
    showLines(currentPresetName, "");
    setAlpha(kOpaque);
    hold = true;
}

void ValueDisplay::tick()
{
    if (countdown > 0)
        --countdown;
    // While 10 or more ticks remain, which is the 50-tick linger after startFadeOut, nothing
    // changes.
    if (countdown >= kFadeTicks)
        return;
    // The hold ends on the first tick with fewer than 10 ticks left, which is the very next tick
    // after holdAndShowPreset when countdown was 0.
    if (hold)
    {
        countdown = 0;
        fadingOut = false;
        hold = false;
        showingValue = false;
        showLines(currentPresetName, "");
        setAlpha(kOpaque);
    }
    if (fadingOut)
    {
        // Fade-out: countdown 9 gives alpha 225, falling to 0 at countdown 0, where the preset
        // name swaps in and the fade-in starts from 9.
        setAlpha(countdown * kAlphaStep);
        if (countdown <= 0)
        {
            showingValue = false;
            showLines(currentPresetName, "");
            fadingOut = false;
            countdown = kFadeInStart;
        }
        return;
    }
    // Fade-in: countdown 8 gives alpha 50, rising 25 a tick to 225 at 1, then opaque at 0.
    setAlpha(countdown <= 0 ? kOpaque : (kFadeTicks - countdown) * kAlphaStep);
}
