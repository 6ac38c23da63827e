// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The four corner weights and two cross-fades of the vector joystick.
struct JoystickMix
{
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;
    float acMix = 0.0f;
    float bdMix = 0.0f;
};

// x and y in -1..1; rotated turns the square by 45 degrees so the axes point at the corners.
JoystickMix computeJoystickMix(float x, float y, bool rotated);
