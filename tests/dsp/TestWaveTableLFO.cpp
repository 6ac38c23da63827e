// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/WaveTableLFO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using ZarnikCore::WaveTableLFO;

namespace
{

// One table step per sample, so every read lands on a table point.
WaveTableLFO stepwiseLfo(int32_t waveform, bool unipolar)
{
    WaveTableLFO lfo;
    lfo.initialise();
    lfo.waveform = waveform;
    // unipolar is an integer flag, so the bool is turned into 1 or 0.
    lfo.unipolar = unipolar ? 1 : 0;
    lfo.sampleRate = 44100.0;
    lfo.setRate(44100.0 / 1024.0);
    return lfo;
}

} // namespace

// A default-constructed oscillator already has phase 0, a quadrature phase a quarter of the
// 1024-point table ahead, and 44100 Hz; initialise fills in the remaining defaults.
TEST(WaveTableLFO, InitialiseSetsUnipolarSlowSine)
{
    WaveTableLFO lfo;
    EXPECT_EQ(lfo.phase, 0.0);
    EXPECT_EQ(lfo.quadraturePhase, 256.0);
    EXPECT_EQ(lfo.sampleRate, 44100.0);
    lfo.initialise();
    EXPECT_EQ(lfo.unipolar, 1);
    EXPECT_EQ(lfo.amplitude, 1.0);
    EXPECT_EQ(lfo.frequency, 0.1);
    EXPECT_EQ(lfo.waveform, 0);
    // setRate computes the increment from the sampleRate held at call time, 3 * 1024 / 48000 =
    // 0.064 here, so the rate must be set after the sample rate.
    lfo.sampleRate = 48000.0;
    lfo.setRate(3.0);
    EXPECT_EQ(lfo.frequency, 3.0);
    EXPECT_DOUBLE_EQ(lfo.increment, 3.0 * 1024.0 / 48000.0);
}

TEST(WaveTableLFO, UnipolarAmplitudeSetsSwingAroundOneHalf)
{
    struct Case
    {
        double amplitude;
        double lowest;
        double highest;
    };
    // The cases fit a unipolar output of 0.5 ± amplitude / 2: amplitude 0.5 swings 0.25..0.75 and
    // amplitude 0 stays at 0.5.
    for (const Case& c : {Case{0.0, 0.5, 0.5}, Case{1.0, 0.0, 1.0}, Case{0.5, 0.25, 0.75}})
    {
        WaveTableLFO lfo = stepwiseLfo(0, true);
        lfo.amplitude = c.amplitude;
        double lowest = 1e9;
        double highest = -1e9;
        // At one table point per read, 2048 reads cover two full cycles and land exactly on the
        // sine's peak and trough points.
        for (int32_t n = 0; n < 2048; ++n)
        {
            const double v = lfo.read();
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        EXPECT_NEAR(lowest, c.lowest, 1e-12) << c.amplitude;
        EXPECT_NEAR(highest, c.highest, 1e-12) << c.amplitude;
    }
}

TEST(WaveTableLFO, ResetPhaseInDegrees)
{
    WaveTableLFO lfo = stepwiseLfo(0, false);
    struct Case
    {
        double degrees;
        double phase;
    };
    // The cases fit degrees wrapped to one turn, then scaled to 1024 points: 90 and 450 give 256,
    // 10 gives 1024 / 36, about 28.44, 720 gives 0 and 180 gives 512; phaseOffsetIndex gets the
    // same value.
    for (const Case& c : {Case{90.0, 256.0}, Case{450.0, 256.0}, Case{10.0, 1024.0 / 36.0},
                          Case{720.0, 0.0}, Case{180.0, 512.0}})
    {
        lfo.resetPhase(c.degrees);
        EXPECT_NEAR(lfo.phase, c.phase, 1e-12) << c.degrees;
        EXPECT_NEAR(lfo.phaseOffsetIndex, c.phase, 1e-12) << c.degrees;
    }
    lfo.resetPhase(90.0);
    // read returns the value at the current phase before advancing, so the first read after the
    // reset is the peak itself.
    EXPECT_EQ(lfo.read(), 1.0); // the sine's maximum
}

TEST(WaveTableLFO, TableShapesAtKeyPoints)
{
    struct Case
    {
        int32_t waveform;
        int32_t bandLimited;
        double position;
        double expected;
    };
    // Positions are table points in 0..1024. Waveform 2 rises to 511 / 512 and then jumps to 1 /
    // 512 - 1 at point 512, and waveform 3 is 0 only at point 0; the fractional position 128.5
    // shows linear interpolation between points.
    const Case cases[] = {
        {0, 0, 0.0, 0.0},
        {0, 0, 256.0, 1.0},
        {0, 0, 768.0, -1.0},
        {0, 0, 128.0, std::sqrt(0.5)},
        {1, 0, 0.0, 0.0},
        {1, 0, 128.0, 0.5},
        {1, 0, 256.0, 1.0},
        {1, 0, 512.0, 0.0},
        {1, 0, 768.0, -1.0},
        {1, 0, 128.5, 128.5 / 256.0},
        {2, 0, 0.0, 0.0},
        {2, 0, 256.0, 0.5},
        {2, 0, 511.0, 511.0 / 512.0},
        {2, 0, 512.0, 1.0 / 512.0 - 1.0},
        {2, 0, 1023.0, 0.0},
        {3, 0, 0.0, 0.0},
        {3, 0, 1.0, 1.0},
        {3, 0, 511.0, 1.0},
        {3, 0, 512.0, -1.0},
        {3, 0, 1023.0, -1.0},
        {4, 0, 0.0, 0.0},
        {4, 0, 256.0, 1.0},
        {4, 0, 768.0, -1.0},
        {1, 1, 256.0, 1.0}, // the plain triangle even when band-limited
        {2, 1, 0.0, 0.0},
        {3, 1, 0.0, 0.0},
        {7, 0, 256.0, 1.0}, // unknown waveforms read the sine
    };
    for (const Case& c : cases)
    {
        WaveTableLFO lfo;
        lfo.waveform = c.waveform;
        lfo.bandLimited = c.bandLimited;
        EXPECT_NEAR(lfo.valueAtPhase(c.position), c.expected, 1e-12)
            << "waveform " << c.waveform << " band-limited " << c.bandLimited << " at "
            << c.position;
    }
}

// For waveforms 1..3 with bandLimited set, one full cycle must peak at exactly 1.0, so each
// table's maximum is normalised to land on a table point.
TEST(WaveTableLFO, HarmonicTablesPeakAtOne)
{
    // Harmonic saw and square through read, harmonic triangle through the quadrature reader.
    for (const int32_t waveform : {1, 2, 3})
    {
        WaveTableLFO lfo = stepwiseLfo(waveform, false);
        lfo.bandLimited = 1;
        double peak = -1e9;
        for (int32_t n = 0; n < 1024; ++n)
        {
            double main = 0.0;
            double quadrature = 0.0;
            lfo.readQuadrature(&main, &quadrature);
            peak = std::max(peak, main);
        }
        EXPECT_EQ(peak, 1.0) << waveform;
    }
    // The band-limited saw differs from the plain one: its peak sits before the wrap.
    WaveTableLFO saw;
    saw.waveform = 2;
    saw.bandLimited = 1;
    // The plain saw reads 0.5 at point 256; the band-limited table must differ there by more than
    // 0.01.
    EXPECT_GT(std::fabs(saw.valueAtPhase(256.0) - 0.5), 0.01);
}

// Every table point must stay within ±1, with over 300 points clipped to each of +1 and -1, and
// point 8 must lie strictly between 0.2 and 0.99.
TEST(WaveTableLFO, SoftSquareIsClippedWithRoundedEdges)
{
    WaveTableLFO lfo;
    lfo.waveform = 4;
    int32_t clippedHigh = 0;
    int32_t clippedLow = 0;
    for (int32_t i = 0; i < 1024; ++i)
    {
        const double v = lfo.valueAtPhase(i);
        ASSERT_LE(std::fabs(v), 1.0);
        clippedHigh += v == 1.0 ? 1 : 0;
        clippedLow += v == -1.0 ? 1 : 0;
    }
    EXPECT_GT(clippedHigh, 300);
    EXPECT_GT(clippedLow, 300);
    EXPECT_GT(lfo.valueAtPhase(8.0), 0.2); // a rounded rise, not a step
    EXPECT_LT(lfo.valueAtPhase(8.0), 0.99);
}

TEST(WaveTableLFO, ReadInterpolatesAdvancesAndWraps)
{
    WaveTableLFO lfo;
    lfo.initialise();
    lfo.unipolar = 0;
    lfo.waveform = 1;
    // A fractional increment makes most reads fall between table points; after four reads the
    // position is 1202, which wraps to 178.
    lfo.increment = 300.5;
    double position = 0.0;
    for (int32_t n = 0; n < 20; ++n)
    {
        // The copy gives the expected value for the same state without advancing lfo; each read
        // must equal the value at the position before it advanced.
        WaveTableLFO probe = lfo;
        EXPECT_NEAR(lfo.read(), probe.valueAtPhase(position), 1e-12);
        position = std::fmod(position + 300.5, 1024.0);
        EXPECT_NEAR(lfo.phase, position, 1e-9);
    }
}

TEST(WaveTableLFO, InvertAndLastValue)
{
    WaveTableLFO lfo = stepwiseLfo(0, true);
    lfo.invert = true;
    lfo.amplitude = 0.5;
    lfo.resetPhase(90.0);
    // Inverted sine maximum maps to the unipolar bottom; amplitude acts on the output only.
    EXPECT_NEAR(lfo.read(), 0.25, 1e-12);
    // lastValue holds the inverted unipolar value before amplitude, the bottom 0.0, while read
    // returns 0.5 - 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(lfo.lastValue, 0.0, 1e-12);
}

TEST(WaveTableLFO, QuadratureIsAQuarterCycleAhead)
{
    for (const int32_t waveform : {0, 1, 2, 3})
    {
        WaveTableLFO lfo = stepwiseLfo(waveform, false);
        // 1.7 Hz gives an increment of about 0.0395 points, so the phases in this loop are almost
        // never whole table points.
        lfo.setRate(1.7); // fractional phases
        WaveTableLFO ahead = lfo;
        // A copy that differs only in phase, a quarter of the 1024-point table ahead, gives
        // through plain read what the quadrature output must match.
        ahead.phase = 256.0;
        for (int32_t n = 0; n < 5000; ++n)
        {
            double main = 0.0;
            double quadrature = 0.0;
            lfo.readQuadrature(&main, &quadrature);
            const double expectedQuadrature = ahead.read();
            ASSERT_NEAR(quadrature, expectedQuadrature, 1e-9) << waveform << " at " << n;
            // Each readQuadrature call must also leave lastValue equal to its main output.
            ASSERT_EQ(lfo.lastValue, main);
        }
    }
    // For waveform 4 the quadrature output is not offset at all: it equals the main output on
    // every read.
    WaveTableLFO soft = stepwiseLfo(4, true);
    for (int32_t n = 0; n < 1024; ++n)
    {
        double main = 0.0;
        double quadrature = 0.0;
        soft.readQuadrature(&main, &quadrature);
        ASSERT_EQ(main, quadrature);
    }
}

TEST(WaveTableLFO, ExtremeRatesNeverReadOutsideTheTable)
{
    // Increments far above the table length, negative, infinite and NaN must all keep phase inside
    // [0, 1024) and every value finite.
    for (const double increment : {5000.25, 1e18, -3.5, std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::quiet_NaN()})
    {
        WaveTableLFO lfo = stepwiseLfo(0, false);
        lfo.increment = increment;
        for (int32_t n = 0; n < 10; ++n)
        {
            const double v = lfo.read();
            ASSERT_TRUE(std::isfinite(v)) << increment;
            ASSERT_GE(lfo.phase, 0.0);
            ASSERT_LT(lfo.phase, 1024.0);
        }
    }
}

TEST(WaveTableLFO, OscillatorsShareOneSetOfTables)
{
    const WaveTableLFO a;
    const WaveTableLFO b;
    // Both instances point to one table set, the object sharedTables returns, rather than each
    // holding its own.
    EXPECT_EQ(a.tables, b.tables);
    EXPECT_EQ(a.tables, &WaveTableLFO::sharedTables());
}

TEST(WaveTableLFO, ReadRunGivesTheValuesOfSuccessiveReads)
{
    struct Case
    {
        int32_t waveform;
        int32_t bandLimited;
        bool invert;
        int32_t unipolar;
        double amplitude;
        double increment;
    };
    // The cases cover every waveform, both polarities, invert, amplitude 0, increment 0,
    // increments near the table length, and 2500, which wraps more than twice per read.
    const Case cases[] = {
        {0, 0, false, 1, 1.0, 0.1},   {1, 0, true, 0, 0.3, 3.7},     {2, 1, false, 1, 0.6, 300.5},
        {3, 1, true, 1, 1.0, 1023.9}, {4, 0, false, 0, 0.8, 2500.0}, {0, 1, false, 1, 0.0, 0.0},
    };
    for (const Case& c : cases)
    {
        WaveTableLFO lfo;
        lfo.initialise();
        lfo.waveform = c.waveform;
        lfo.bandLimited = c.bandLimited;
        lfo.invert = c.invert;
        lfo.unipolar = c.unipolar;
        lfo.amplitude = c.amplitude;
        lfo.increment = c.increment;
        lfo.resetPhase(123.0);
        WaveTableLFO run = lfo;
        // run and lfo are never reset between frame counts, so each run continues from where the
        // last one stopped, and a count of 0 must write nothing.
        for (const int32_t frames : {1, 7, 64, 0, 300})
        {
            // One extra slot set to -9 shows whether readRun writes past the requested count.
            std::vector<double> values(static_cast<size_t>(frames) + 1, -9.0);
            run.readRun(values.data(), frames);
            for (int32_t n = 0; n < frames; ++n)
                ASSERT_EQ(values[static_cast<size_t>(n)], lfo.read())
                    << c.waveform << ", frame " << n << " of " << frames;
            EXPECT_EQ(values.back(), -9.0);
            // Exact equality: readRun must advance phase and lastValue with the same arithmetic as
            // repeated read calls.
            EXPECT_EQ(run.phase, lfo.phase);
            EXPECT_EQ(run.lastValue, lfo.lastValue);
        }
    }
}
