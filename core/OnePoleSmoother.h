// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Exponential glide of a control value: s = target * (1 - c) + c * s per sample.
class OnePoleSmoother
{
public:
    // c = exp(-2 pi / (sampleRate * timeSeconds)); the state jumps to `value` (no glide).
    void prepare(double sampleRate, double timeSeconds, double value);
    double step(double target)
    {
        current = nextValue(target);
        return current;
    }
    // The value step would move to.
    double nextValue(double target) const
    {
        return target * oneMinusCoefficient + coefficient * current;
    }
    // True when a step toward `target` would leave the state exactly as it is, so that every
    // further step would too.
    bool isSettledAt(double target) const { return nextValue(target) == current; }
    double state() const { return current; }

private:
    double coefficient = 0.0;
    double oneMinusCoefficient = 1.0;
    double current = 0.0;
};
