// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace ZarnikCore
{

// One two-pole state-variable stage integrated with the trapezoidal rule (zero-delay feedback),
// in the sine-coefficient form.
class Trapezoidal
{
public:
    double s1 = 0.0; // band integrator state
    double s2 = 0.0; // low integrator state
    double k = 0.0;  // damping, 1 / q
    double g0 = 0.0;
    double g1 = 0.0;
    double g2 = 0.0;

    // Coefficients for the normalised angle w = pi * f / fs.
    void setCoefficients(double w, double q);
    void clear() { s1 = s2 = 0.0; }

    // One sample; filterType selects the response (0 low-pass, 1 high-pass, 3 band-pass,
    // 4 band-pass scaled by k, 5 notch, 10 peak; any other type outputs silence).
    double tick(double x, int32_t filterType)
    {
        const double drive = x - s2;
        const double t1 = s1 * g1 + g0 * drive;
        const double t2 = drive * g2 + g0 * s1;
        const double band = s1 + t1;
        const double low = s2 + t2;
        s1 += 2.0 * t1;
        s2 += 2.0 * t2;
        const Response& response = responseFor(filterType);
        const double y = response.input * x + (response.band + response.bandTimesK * k) * band +
                         response.low * low;
        return flushTiny(y);
    }

private:
    // Output = input*x + (band + bandTimesK*k)*bandOutput + low*lowOutput.
    struct Response
    {
        double input;
        double band;
        double bandTimesK;
        double low;
    };

    static const Response& responseFor(int32_t filterType);

    static double flushTiny(double y)
    {
        constexpr double smallestNormalFloat = 1.175494351e-38;
        return (y < smallestNormalFloat && y > -smallestNormalFloat) ? 0.0 : y;
    }
};

} // namespace ZarnikCore
