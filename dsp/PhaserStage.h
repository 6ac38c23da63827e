// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <numbers>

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

    // Coefficient (1 - tan a) / (1 + tan a) for the angle a = pi f / fs, which places the
    // allpass's 90-degree point at frequencyHz. Angles at or past a quarter turn (the pole of
    // tan) are held at 0.98 of it. Runs six times per sample, so the identity
    // (1 - tan a) / (1 + tan a) = tan(pi / 4 - a) turns it into one tangent on |x| <= pi / 4,
    // where a rational approximation is as accurate as the library's tan.
    void setFrequency(double frequencyHz)
    {
        double a = frequencyHz * piOverFs;
        if (a >= quarterTurn)
            a = limitedAngle;
        coefficient = tanWithinEighthTurn(eighthTurn - a);
    }

    double tickLeft(double x) { return tick(x, x1Left, y1Left); }
    double tickRight(double x) { return tick(x, x1Right, y1Right); }

private:
    static constexpr double quarterTurn = std::numbers::pi / 2.0;
    static constexpr double eighthTurn = std::numbers::pi / 4.0;
    static constexpr double limitedAngle = 1.5393804002589986; // 0.98 * pi / 2

    // tan(x) for |x| <= pi / 4: x + x^3 P(x^2) / Q(x^2), a minimax form accurate to a few ulp.
    static double tanWithinEighthTurn(double x)
    {
        const double z = x * x;
        const double p = (-1.30936939181383777646e4 * z + 1.15351664838587416140e6) * z -
                         1.79565251976484877988e7;
        const double q = (((z + 1.36812963470692954678e4) * z - 1.32089234440210967447e6) * z +
                          2.50083801823357915839e7) *
                             z -
                         5.38695755929454629881e7;
        return x + x * (z * p / q);
    }

    double tick(double x, double& x1, double& y1) const
    {
        const double y = x1 - coefficient * x + coefficient * y1;
        x1 = x;
        y1 = y;
        return y;
    }
};

} // namespace ZarnikCore
