// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/PhaserModule.h"
#include "dsp/WaveTableLFO.h"
#include "dsp/ZDCoreSVFModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

using ZarnikCore::PhaserModule;
using ZarnikCore::PhaserStage;
using ZarnikCore::WaveTableLFO;
using ZarnikCore::ZDCoreSVFModule;

namespace
{

constexpr double fs = 44100.0;
constexpr double pi = std::numbers::pi;

// Returned by value, so every test starts from a freshly prepared six-stage phaser at 44.1 kHz.
PhaserModule preparedPhaser()
{
    PhaserModule phaser;
    phaser.prepare(fs, 6);
    return phaser;
}

// Magnitude in dB of the left channel's response at frequencyHz, from an impulse response
// taken with the LFO standing still.
std::vector<double> responseDb(PhaserModule phaser, const std::vector<double>& frequenciesHz)
{
    // 8192 samples of impulse response. The phaser parameter is a copy, so the caller's phaser
    // keeps its state. Callers configure rate 0, which holds the LFO still.
    std::vector<double> impulse(8192);
    for (size_t n = 0; n < impulse.size(); ++n)
    {
        double left = n == 0 ? 1.0 : 0.0;
        double right = 0.0;
        // The right input stays zero throughout; only the left output is recorded.
        phaser.process(left, right);
        impulse[n] = left;
    }
    std::vector<double> result;
    for (const double f : frequenciesHz)
    {
        std::complex<double> sum = 0.0;
        // A direct DFT evaluated at any f, not only FFT bins: the sum of h[n] times e^(-j 2 pi f n
        // / fs).
        for (size_t n = 0; n < impulse.size(); ++n)
            sum += impulse[n] * std::polar(1.0, -2.0 * pi * f * static_cast<double>(n) / fs);
        // A magnitude of 1.4 gives 20 log10 1.4, about +2.92 dB.
        result.push_back(20.0 * std::log10(std::abs(sum)));
    }
    return result;
}

std::vector<double> logSpacedHz(double lowHz, double highHz, int32_t count)
{
    std::vector<double> frequencies;
    for (int32_t i = 0; i < count; ++i)
        frequencies.push_back(lowHz * std::pow(highHz / lowHz, i / (count - 1.0)));
    return frequencies;
}

// Frequencies of response minima at least depthDb below the dry-plus-wet level.
std::vector<double> notchesHz(const std::vector<double>& frequencies, const std::vector<double>& db,
                              double depthDb)
{
    std::vector<double> notches;
    // A point is a local minimum when it is strictly below its left neighbour and not above its
    // right one, so a flat bottom counts once. It also has to lie below -depthDb in absolute dB.
    for (size_t i = 1; i + 1 < db.size(); ++i)
        if (db[i] < db[i - 1] && db[i] <= db[i + 1] && db[i] < -depthDb)
            notches.push_back(frequencies[i]);
    return notches;
}

// One test case: the arguments of prepare and configure, plus the sweep shape.
struct PhaserSetting
{
    double sampleRate;
    int32_t stages;
    double intensity;
    double rateHz;
    double depth;
    bool logSweep;
};

// The phaser written out as its formulas, frame by frame: the unipolar sine read from the
// table with linear interpolation, a power of ten for the sweep, the library's tangent for
// every coefficient, the allpass difference equation and the 18 kHz output low-pass.
class StraightforwardPhaser
{
public:
    // Keeps a reference to the phaser, only to read its stage ranges, so the phaser must outlive
    // this object. The output filter is set up as type 0, one stage, 18 kHz cutoff, Q 0.707.
    StraightforwardPhaser(const PhaserSetting& setting, const PhaserModule& phaser)
        : setting(setting), phaser(phaser)
    {
        filter.filterType = 0;
        filter.stageCount = 1;
        filter.reset();
        filter.setSampleRate(setting.sampleRate);
        filter.setParameters(18000.0, 0.707, 0.0);
    }

    void process(double& left, double& right)
    {
        // The LFO is read once per frame, before the stages, so every stage uses the same sweep
        // value.
        const double sweep = lfoValue();
        // The previous frame's chain output is fed back with gain 0.9 × intensity. Intensity 1
        // gives 0.9.
        double x[2] = {left + 0.9 * setting.intensity * chainOutput[0],
                       right + 0.9 * setting.intensity * chainOutput[1]};
        for (int32_t i = 0; i < setting.stages; ++i)
        {
            const double c = coefficient(i, sweep);
            for (int32_t channel = 0; channel < 2; ++channel)
            {
                // First-order allpass, y[n] = x[n-1] - c x[n] + c y[n-1]. With c = 0.5 and an
                // impulse, this gives -0.5, then 1 + 0.5 × -0.5 = 0.75, then 0.375.
                const double y =
                    previousIn[i][channel] - c * x[channel] + c * previousOut[i][channel];
                previousIn[i][channel] = x[channel];
                previousOut[i][channel] = y;
                x[channel] = y;
            }
        }
        // Stored before filtering, so the feedback takes the allpass chain's output, not the
        // low-passed one.
        chainOutput[0] = x[0];
        chainOutput[1] = x[1];
        // left still holds the dry input at this point, so the output is 0.7 × wet plus 0.7 × dry.
        left = 0.7 * filter.processLeft(x[0]) + 0.7 * left;
        right = 0.7 * filter.processRight(x[1]) + 0.7 * right;
    }

private:
    double lfoValue()
    {
        // Table 0 of the shared tables is read as a 1024-entry sine. The neighbour index wraps
        // with % 1024.
        const WaveTableLFO::Table& sine = WaveTableLFO::sharedTables()[0];
        const auto index = static_cast<size_t>(phase);
        const double fraction = phase - static_cast<double>(index);
        const double s = (1.0 - fraction) * sine[index] + fraction * sine[(index + 1) % 1024];
        // The phase advances rate × 1024 / fs table entries per frame. At 5 Hz and 48 kHz that is
        // about 0.1067.
        phase = std::fmod(phase + setting.rateHz * 1024.0 / setting.sampleRate, 1024.0);
        // 0.5s + 0.5 maps s into 0..1. The depth terms then centre the result on 0.5: depth 1
        // spans 0..1, and depth 0.6 spans 0.2..0.8.
        return setting.depth * (0.5 * s + 0.5) - 0.5 * setting.depth + 0.5;
    }

    double coefficient(int32_t stage, double sweep) const
    {
        const PhaserStage& range = phaser.stages[stage];
        // Log sweep: sweep 0..1 spans one decade above minHz, so 160 Hz rises to 1600 Hz. The
        // linear form interpolates between minHz and maxHz.
        const double frequencyHz = setting.logSweep
                                       ? range.minHz * std::pow(10.0, sweep)
                                       : range.minHz + (range.maxHz - range.minHz) * sweep;
        // At or past a quarter turn, the pole of the tangent, the angle is held at 0.98 of it.
        const double angle = pi * frequencyHz / setting.sampleRate;
        // An angle of pi/2 corresponds to a frequency of fs/2.
        const double limitedAngle = angle >= pi / 2.0 ? 0.98 * pi / 2.0 : angle;
        const double t = std::tan(limitedAngle);
        // At a quarter of the sample rate t = 1, which gives c = 0.
        return (1.0 - t) / (1.0 + t);
    }

    PhaserSetting setting;
    const PhaserModule& phaser;
    ZDCoreSVFModule filter;
    double phase = 0.0;
    double chainOutput[2] = {};
    // Per-stage previous input and output for each channel, sized for maxStages. Only the first
    // setting.stages rows are used.
    double previousIn[PhaserModule::maxStages][2] = {};
    double previousOut[PhaserModule::maxStages][2] = {};
};

} // namespace

TEST(PhaserStage, CoefficientFromTheAngleWithTheQuarterTurnLimit)
{
    const double limitedTan = std::tan(0.98 * pi / 2.0);
    struct Case
    {
        double frequencyHz;
        double expected;
    };
    const Case cases[] = {
        {11025.0, 0.0}, // a quarter of the rate: tan(pi / 4) = 1
        {1000.0, (1.0 - std::tan(pi * 1000.0 / fs)) / (1.0 + std::tan(pi * 1000.0 / fs))},
        {160.0, (1.0 - std::tan(pi * 160.0 / fs)) / (1.0 + std::tan(pi * 160.0 / fs))},
        {22050.0, (1.0 - limitedTan) / (1.0 + limitedTan)}, // exactly a quarter turn
        {30000.0, (1.0 - limitedTan) / (1.0 + limitedTan)},
    };
    PhaserStage stage;
    stage.prepare(fs);
    // prepare stores pi / fs, which setFrequency then scales by the frequency.
    EXPECT_DOUBLE_EQ(stage.piOverFs, pi / fs);
    for (const Case& c : cases)
    {
        stage.setFrequency(c.frequencyHz);
        EXPECT_NEAR(stage.coefficient, c.expected, 1e-12) << c.frequencyHz;
    }
    // The held coefficient at and above Nyquist is about -0.9391.
    EXPECT_NEAR((1.0 - limitedTan) / (1.0 + limitedTan), -0.9391, 1e-4);
}

TEST(PhaserStage, TickIsAFirstOrderAllpassPerChannel)
{
    PhaserStage stage;
    stage.prepare(fs);
    // The coefficient is set directly, without setFrequency, to test the difference equation
    // alone.
    stage.coefficient = 0.5;
    // Impulse response -c, 1 - c^2, c (1 - c^2), ... on the left; the right stays silent.
    const double expected[] = {-0.5, 0.75, 0.375, 0.1875};
    for (int32_t n = 0; n < 4; ++n)
    {
        EXPECT_DOUBLE_EQ(stage.tickLeft(n == 0 ? 1.0 : 0.0), expected[n]);
        // Silent input on the right must stay exactly zero while the left rings, so each channel
        // keeps its own state.
        EXPECT_EQ(stage.tickRight(0.0), 0.0);
    }
}

TEST(PhaserModule, PrepareSetsSixDecadeStagesGainsAndOutputFilter)
{
    PhaserModule phaser = preparedPhaser();
    EXPECT_EQ(phaser.stageCount, 6);
    EXPECT_EQ(phaser.wetGain, 0.7);
    EXPECT_EQ(phaser.dryGain, 0.7);
    EXPECT_TRUE(phaser.logSweep);
    EXPECT_EQ(phaser.lfo.sampleRate, fs);
    EXPECT_EQ(phaser.lfo.unipolar, 1);
    EXPECT_EQ(phaser.filter.filterType, ZarnikCore::FilterResponse::lowPass);
    EXPECT_EQ(phaser.stages[0].minHz, 160.0);
    EXPECT_EQ(phaser.stages[5].minHz, 2200.0);
    EXPECT_EQ(phaser.stages[5].maxHz, 22000.0);
    // Index 11 exists even though stageCount is 6, so the stage array holds at least 12 ranges.
    EXPECT_EQ(phaser.stages[11].maxHz, 12400.0);
    for (const PhaserStage& stage : phaser.stages)
        EXPECT_DOUBLE_EQ(stage.logRange, 1.0);
    PhaserModule many;
    many.prepare(fs, 40);
    // Asking for 40 stages is limited to 12.
    EXPECT_EQ(many.stageCount, 12);
}

TEST(PhaserModule, IntensitySetsFeedbackAndConfigureSetsTheLfo)
{
    struct Case
    {
        double intensity;
        double feedback;
    };
    // Feedback is 0.9 × intensity: 0.5 gives 0.45.
    for (const Case& c : {Case{0.0, 0.0}, Case{0.5, 0.45}, Case{1.0, 0.9}})
    {
        PhaserModule phaser = preparedPhaser();
        phaser.configure(c.intensity, 0.4, 0.6);
        EXPECT_DOUBLE_EQ(phaser.feedbackAmount, c.feedback);
        EXPECT_EQ(phaser.lfo.frequency, 0.4);
        // The increment is in table entries per sample: 0.4 × 1024 / 44100 is about 0.00929.
        EXPECT_DOUBLE_EQ(phaser.lfo.increment, 0.4 * 1024.0 / fs);
        EXPECT_EQ(phaser.lfo.amplitude, 0.6);
    }
}

TEST(PhaserModule, StagesSweepTheirDecadesTogether)
{
    PhaserModule phaser = preparedPhaser();
    // Rate 0 holds the LFO at each reset phase, and depth 1 uses the full 0..1 sweep.
    phaser.configure(0.0, 0.0, 1.0);
    for (const double degrees : {90.0, 270.0, 0.0})
    {
        phaser.lfo.resetPhase(degrees);
        // The unipolar sine gives 1 at 90°, 0 at 270° and 0.5 at 0°. At 90°, stage 0 is expected
        // at 160 × 10 = 1600 Hz.
        const double v = 0.5 + 0.5 * std::sin(degrees * pi / 180.0);
        double left = 0.0;
        double right = 0.0;
        // One frame is processed, so the stages take the coefficients of the reset phase.
        phaser.process(left, right);
        for (int32_t i = 0; i < 6; ++i)
        {
            PhaserStage reference;
            reference.prepare(fs);
            reference.setFrequency(phaser.stages[i].minHz * std::pow(10.0, v));
            EXPECT_NEAR(phaser.stages[i].coefficient, reference.coefficient, 1e-9)
                << "stage " << i << " at " << degrees;
        }
    }
}

TEST(PhaserModule, ProducesNotchesThatMoveWithTheLfo)
{
    const std::vector<double> frequencies = logSpacedHz(50.0, 16000.0, 600);
    std::vector<double> lowestNotch;
    for (const double degrees : {270.0, 90.0})
    {
        PhaserModule phaser = preparedPhaser();
        phaser.configure(0.0, 0.0, 1.0);
        // 270° puts the sweep at its bottom and 90° at its top, one decade apart.
        phaser.lfo.resetPhase(degrees);
        const std::vector<double> db = responseDb(phaser, frequencies);
        // Dry plus in-phase wet reaches 0.7 + 0.7 (+2.9 dB).
        EXPECT_NEAR(*std::max_element(db.begin(), db.end()), 20.0 * std::log10(1.4), 0.2);
        const std::vector<double> notches = notchesHz(frequencies, db, 15.0);
        EXPECT_GE(notches.size(), 2u) << degrees;
        // Returning early keeps lowestNotch[1] from being read when a phase found no notch.
        if (notches.empty())
            return;
        lowestNotch.push_back(notches.front());
    }
    // The sweep moves every stage up by a decade, and the notches with them.
    EXPECT_NEAR(lowestNotch[1] / lowestNotch[0], 10.0, 1.5);
}

TEST(PhaserModule, FeedbackRaisesTheResonancesAndChannelsStaySeparate)
{
    const std::vector<double> frequencies = logSpacedHz(20.0, 16000.0, 300);
    double loudest[2] = {};
    // The intensity is an integer so it can index loudest; configure receives it as 0.0 or 1.0.
    // Rate 0 and depth 0 fix the sweep.
    for (const int32_t intensity : {0, 1})
    {
        PhaserModule phaser = preparedPhaser();
        phaser.configure(intensity, 0.0, 0.0);
        const std::vector<double> db = responseDb(phaser, frequencies);
        for (const double level : db)
            ASSERT_TRUE(std::isfinite(level));
        loudest[intensity] = *std::max_element(db.begin(), db.end());
    }
    // Where the chain is in phase, 0.9 feedback lifts the wet part towards 1 / (1 - 0.9).
    EXPECT_NEAR(loudest[0], 20.0 * std::log10(1.4), 0.2);
    // With 0.9 feedback the largest peak must rise more than 10 dB above the feedback-free one.
    EXPECT_GT(loudest[1], loudest[0] + 10.0);

    PhaserModule phaser = preparedPhaser();
    phaser.configure(1.0, 0.5, 1.0);
    // With full feedback and a moving LFO, a silent right input must still give exactly zero on
    // the right.
    for (int32_t n = 0; n < 1000; ++n)
    {
        double left = std::sin(0.05 * n);
        double right = 0.0;
        phaser.process(left, right);
        ASSERT_EQ(right, 0.0);
    }
}

TEST(PhaserStage, CoefficientMatchesTheTangentFormulaAcrossTheWholeSweep)
{
    for (const double rate : {22050.0, 44100.0, 96000.0})
    {
        PhaserStage stage;
        stage.prepare(rate);
        // Multiplying by 1.0007 covers 1 Hz up to Nyquist in small log steps. The result is
        // compared with the library tangent to 1e-14.
        for (double f = 1.0; f < rate / 2.0; f *= 1.0007)
        {
            stage.setFrequency(f);
            const double t = std::tan(f * pi / rate);
            ASSERT_NEAR(stage.coefficient, (1.0 - t) / (1.0 + t), 1e-14) << f << " at " << rate;
        }
    }
}

TEST(PhaserModule, OutputLowPassStaysStableAtLowSampleRates)
{
    // At all three rates the 18 kHz output cutoff is above Nyquist (8, 11.025 and 16 kHz). The
    // output must stay finite and below 50 over three seconds of noise.
    for (const double rate : {16000.0, 22050.0, 32000.0})
    {
        PhaserModule phaser;
        phaser.prepare(rate, 6);
        phaser.configure(1.0, 5.0, 1.0);
        std::mt19937 random(9);
        std::uniform_real_distribution<double> noise(-1.0, 1.0);
        double largest = 0.0;
        for (int32_t n = 0; n < static_cast<int32_t>(3.0 * rate); ++n)
        {
            double left = noise(random);
            double right = noise(random);
            phaser.process(left, right);
            largest = std::max({largest, std::fabs(left), std::fabs(right)});
        }
        EXPECT_TRUE(std::isfinite(largest)) << rate;
        EXPECT_LT(largest, 50.0) << rate;
    }
}

TEST(PhaserModule, RunsOfAnyLengthFollowTheFormulasWithin1e9)
{
    // The cases include 12 stages with a linear sweep at 96 kHz, an odd stage count, and zero
    // stages.
    const PhaserSetting settings[] = {
        {48000.0, 6, 1.0, 5.0, 1.0, true},  {44100.0, 6, 0.5, 0.3, 0.6, true},
        {22050.0, 6, 1.0, 2.0, 1.0, true},  {96000.0, 12, 1.0, 11.0, 1.0, false},
        {48000.0, 5, 0.8, 40.0, 1.0, true}, {48000.0, 0, 0.9, 1.0, 1.0, true},
    };
    for (const PhaserSetting& setting : settings)
    {
        PhaserModule phaser;
        phaser.prepare(setting.sampleRate, setting.stages);
        // Set after prepare, since the test expects prepare to leave logSweep true.
        phaser.logSweep = setting.logSweep;
        phaser.configure(setting.intensity, setting.rateHz, setting.depth);
        // Built after configure. It takes its stage ranges from the prepared phaser and its other
        // settings from the setting.
        StraightforwardPhaser reference(setting, phaser);
        std::mt19937 random(5);
        std::uniform_real_distribution<double> noise(-1.0, 1.0);
        // Run lengths are drawn from 1..150. The last run is cut to the frames that remain.
        std::uniform_int_distribution<int32_t> runLength(1, 150);
        const auto frames = static_cast<int32_t>(setting.sampleRate);
        double largestDifference = 0.0;
        for (int32_t start = 0; start < frames;)
        {
            const int32_t length = std::min(runLength(random), frames - start);
            std::vector<double> left(static_cast<size_t>(length));
            std::vector<double> right(static_cast<size_t>(length));
            for (int32_t n = 0; n < length; ++n)
            {
                left[static_cast<size_t>(n)] = noise(random);
                right[static_cast<size_t>(n)] = noise(random);
            }
            // Copies are taken before processRun overwrites left and right in place.
            std::vector<double> expectedLeft = left;
            std::vector<double> expectedRight = right;
            // Runs of different lengths must continue the same state, matching the frame-by-frame
            // reference across every boundary.
            phaser.processRun(left.data(), right.data(), length);
            for (size_t n = 0; n < left.size(); ++n)
            {
                reference.process(expectedLeft[n], expectedRight[n]);
                largestDifference =
                    std::max({largestDifference, std::fabs(left[n] - expectedLeft[n]),
                              std::fabs(right[n] - expectedRight[n])});
            }
            start += length;
        }
        EXPECT_LT(largestDifference, 1e-9)
            << setting.sampleRate << " Hz, " << setting.stages << " stages";
    }
}
