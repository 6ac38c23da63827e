// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace ZarnikCore
{

// First-order allpass with separate left and right states and one shared coefficient.
class PhaserStage
{
public:
    double sampleRate = 44100.0;
    double x1Left = 0.0;
    double y1Left = 0.0;
    double x1Right = 0.0;
    double y1Right = 0.0;
    double coefficient = 0.0;
    double minHz = 0.0;
    double maxHz = 0.0;
    double logRange = 0.0; // log10(maxHz / minHz)
    double piOverFs = 0.0;

    // Sets the sample rate and clears the states.
    void prepare(double fs);
    void setRange(double lowHz, double highHz);
    // Coefficient placing the allpass's 90-degree point at frequencyHz.
    void setFrequency(double frequencyHz);

    double tickLeft(double x) { return tick(x, x1Left, y1Left); }
    double tickRight(double x) { return tick(x, x1Right, y1Right); }

private:
    double tick(double x, double& x1, double& y1) const
    {
        const double y = x1 - coefficient * x + coefficient * y1;
        x1 = x;
        y1 = y;
        return y;
    }
};

} // namespace ZarnikCore
