// SPDX-License-Identifier: GPL-3.0-or-later
// Tempo-synced delay times and LFO rates, the clamping that keeps echoes inside the buffer, and
// the reaction to host tempo changes.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/DelayControlIds.h"
#include "dsp/NoteTables.h"
#include "tests/core/DelayTestSupport.h"

namespace
{
using ZarnikCore::delayNoteTable;
using ZarnikCore::lfoRateTable;

// Beats of a label: "a/b" is a/b of a whole note, "." times 1.5, "T" times 2/3.
double beatsFromLabel(const std::string& label)
{
    // Splits the label at the slash. For "1/32." the call std::stod("32.") reads 32, so whole is
    // 1/32, beats is 4/32 = 0.125, and the dot turns that into 0.1875. For "2/1T", std::stod("1T")
    // reads 1.
    const size_t slash = label.find('/');
    const double whole = std::stod(label.substr(0, slash)) / std::stod(label.substr(slash + 1));
    // A whole note is four beats.
    double beats = 4.0 * whole;
    if (label.back() == '.')
        beats *= 1.5;
    if (label.back() == 'T')
        beats *= 2.0 / 3.0;
    return beats;
}

TEST(NoteTables, LengthsFollowTheirLabels)
{
    for (const auto& note : delayNoteTable)
        EXPECT_NEAR(note.beats, beatsFromLabel(note.label), 1e-12) << note.label;
    // An LFO cycle lasts the note of its label, so its rate is the reciprocal length.
    for (const auto& rate : lfoRateTable)
        EXPECT_NEAR(rate.cyclesPerBeat, 1.0 / beatsFromLabel(rate.label), 1e-12) << rate.label;
    // LFO rates must not fall along the table, so higher indices are never slower.
    EXPECT_TRUE(std::is_sorted(lfoRateTable.begin(), lfoRateTable.end(),
                               [](const auto& a, const auto& b)
                               { return a.cyclesPerBeat < b.cyclesPerBeat; }));
    // Pins entries by position, because the synced controls store indices into these tables.
    EXPECT_STREQ(delayNoteTable[4].label, "1/32.");
    EXPECT_STREQ(lfoRateTable[5].label, "2/1T");
}

TEST(NoteTables, LookupsStayInsideTheTables)
{
    // A negative index and a too-large index land on the table ends, here "1/64" and "4/1T",
    // instead of reading outside the table.
    EXPECT_STREQ(ZarnikCore::delayNoteAt(-3).label, "1/64");
    EXPECT_STREQ(ZarnikCore::delayNoteAt(1000).label, "4/1T");
    EXPECT_STREQ(ZarnikCore::lfoRateAt(22).label, "1/32");
}

TEST(TempoSync, SyncedDelaysAt120Bpm)
{
    auto plugIn = makePreparedDelay(44100);
    reportHostTempo(*plugIn, 120.0);
    // At 120 BPM a beat lasts 0.5 s, which is 22050 samples at 44.1 kHz. Index 12 is therefore one
    // beat and index 9 half a beat.
    EXPECT_DOUBLE_EQ(plugIn->syncedDelaySamples(12), 22050.0);
    EXPECT_DOUBLE_EQ(plugIn->syncedDelaySamples(9), 11025.0);

    // The note is chosen before sync is switched on. With the delays linked, as they are by
    // default, the right line follows the left.
    setControl(*plugIn, kDelayLeftSyncedId, 12);
    setControl(*plugIn, kSyncLeftId, 1);
    EXPECT_DOUBLE_EQ(plugIn->engine.leftLine().delaySamples, 22050.0);
    EXPECT_DOUBLE_EQ(plugIn->engine.rightLine().delaySamples, 22050.0) << "linked delays";
}

TEST(TempoSync, SyncedEchoIsHeardOneBeatLater)
{
    auto plugIn = makePreparedDelay(44100);
    reportHostTempo(*plugIn, 120.0);
    setControl(*plugIn, kDelayLeftSyncedId, 12);
    setControl(*plugIn, kSyncLeftId, 1);
    setControl(*plugIn, kDryWetId, 100);
    plugIn->prepareToProcess(); // no glide of the dry/wet mix

    // The 30000-sample render covers the echo at 22050. At fully wet the loudest left sample is
    // the echo, not the dry impulse at 0, and it arrives at unit gain.
    const StereoBuffers output = render(*plugIn, impulse(30000));
    const auto loudest =
        std::max_element(output.left.begin(), output.left.end(),
                         [](float a, float b) { return std::abs(a) < std::abs(b); });
    EXPECT_EQ(loudest - output.left.begin(), 22050);
    EXPECT_NEAR(*loudest, 1.0f, 1e-3f);
}

// A tempo, the index asked for, and the index the plug-in is expected to keep.
struct ClampCase
{
    double bpm;
    float requestedIndex;
    int32_t expectedIndex;
};

TEST(TempoSync, SyncedIndicesAreLimitedToTheTempo)
{
    // At 120 BPM, requests above 24 are held at 24. At 30 BPM every note lasts four times as long,
    // and the limit drops to 17. Smaller requests pass unchanged.
    const ClampCase cases[] = {
        {120.0, 29, 24}, {120.0, 24, 24}, {120.0, 23, 23}, {30.0, 27, 17}, {30.0, 10, 10}};
    for (const ClampCase& clamp : cases)
    {
        SCOPED_TRACE(clamp.bpm);
        auto plugIn = makePreparedDelay();
        reportHostTempo(*plugIn, clamp.bpm);
        setControl(*plugIn, kDelayLeftSyncedId, clamp.requestedIndex);
        setControl(*plugIn, kDelayRightSyncedId, clamp.requestedIndex);
        // The kept index of each side shows up in its m_ctrl...SyncValue field.
        EXPECT_EQ(plugIn->m_ctrlLeftSyncValue, clamp.expectedIndex);
        EXPECT_EQ(plugIn->m_ctrlRightSyncValue, clamp.expectedIndex);
    }
}

TEST(TempoSync, SlowingTheTempoReclampsAndEveryReachableNoteFitsTheBuffer)
{
    auto plugIn = makePreparedDelay(44100);
    setControl(*plugIn, kSyncLeftId, 1);
    setControl(*plugIn, kLinkDelayId, 0);
    setControl(*plugIn, kSyncRightId, 1);
    // Eight seconds of buffer, 352800 samples at 44.1 kHz.
    const double bufferSamples = 8.0 * 44100;
    // 90 BPM is the worst case: the reachable "2/1." lasts exactly the buffer length.
    std::vector<double> tempi{90.0, 10.001, 399.999};
    // Besides the worst case, the list holds 10.001 and 399.999, just inside the accepted tempo
    // range, and then 10.5 upwards in steps of 3.7.
    for (double bpm = 10.5; bpm < 400.0; bpm += 3.7)
        tempi.push_back(bpm);
    for (double bpm : tempi)
    {
        // Each round first asks for index 29 at a fast 399 BPM and only then slows down, so the
        // tempo report itself has to keep the notes inside the buffer.
        reportHostTempo(*plugIn, 399.0);
        setControl(*plugIn, kDelayLeftSyncedId, 29);
        setControl(*plugIn, kDelayRightSyncedId, 29);
        reportHostTempo(*plugIn, bpm);
        // Every index up to the kept one must fit, not just the kept one.
        for (int32_t index = 0; index <= plugIn->m_ctrlLeftSyncValue; ++index)
            ASSERT_LE(plugIn->syncedDelaySamples(index), bufferSamples) << bpm << " " << index;
        EXPECT_LT(plugIn->engine.leftLine().delaySamples, bufferSamples);
        EXPECT_LT(plugIn->engine.rightLine().delaySamples, bufferSamples);
    }
}

TEST(TempoSync, TempiOutsideTheAcceptedRangeAreIgnored)
{
    auto plugIn = makePreparedDelay();
    reportHostTempo(*plugIn, 100.0);
    ASSERT_EQ(plugIn->hostTempo, 100.0);
    // The bounds 10 and 400 are rejected along with zero, negative, huge and NaN tempi, and
    // hostTempo keeps 100.
    for (double bpm : {10.0, 400.0, 0.0, -120.0, 1e9, std::nan("")})
    {
        reportHostTempo(*plugIn, bpm);
        EXPECT_EQ(plugIn->hostTempo, 100.0) << bpm;
        EXPECT_EQ(plugIn->hostTempo, 100.0) << bpm;
    }
    // Just above the lower bound, so it is accepted.
    reportHostTempo(*plugIn, 10.001);
    EXPECT_EQ(plugIn->hostTempo, 10.001);
}

TEST(TempoSync, TempoChangeMovesSyncedDelaysAndTellsTheEditor)
{
    auto plugIn = makePreparedDelay(48000);
    setControl(*plugIn, kDelayLeftSyncedId, 12);
    setControl(*plugIn, kSyncLeftId, 1);
    // Before any report the plug-in works at 60 BPM, so one beat at 48 kHz is 48000 samples. At 90
    // BPM the same note becomes 2/3 of that, 32000.
    EXPECT_DOUBLE_EQ(plugIn->engine.leftLine().delaySamples, 48000.0) << "60 BPM before any report";
    // Cleared first so that only the next report decides the flag; exchange(false) reads it and
    // clears it in one step.
    plugIn->tempoChangedForEditor = false;
    reportHostTempo(*plugIn, 90.0);
    EXPECT_DOUBLE_EQ(plugIn->engine.leftLine().delaySamples, 32000.0);
    EXPECT_TRUE(plugIn->tempoChangedForEditor.exchange(false));
    reportHostTempo(*plugIn, 90.0);
    EXPECT_FALSE(plugIn->tempoChangedForEditor) << "an unchanged tempo is no news";

    plugIn->prepareToProcess();
    EXPECT_DOUBLE_EQ(plugIn->engine.leftLine().delaySamples, 32000.0)
        << "the tempo survives prepare";
}

// The modulation LFO's cycles per second, from how far its published phase moves in 0.1 s.
double lfoRateHz(StereoDelayPlugIn& plugIn)
{
    // 4410 frames, and the division by 44100 below, assume the plug-in runs at 44.1 kHz, making
    // the render 0.1 s long. Adding 1 before fmod recovers the advance even when the phase wraps
    // past 1, provided less than a whole cycle passes.
    constexpr size_t frames = 4410;
    const double before = plugIn.engine.currentLfoPhase();
    render(plugIn, StereoBuffers{std::vector<float>(frames), std::vector<float>(frames)});
    const double cycles = std::fmod(plugIn.engine.currentLfoPhase() - before + 1.0, 1.0);
    // Example: 0.2 cycles in 4410 frames gives 0.2 * 44100 / 4410 = 2 Hz.
    return cycles * 44100.0 / static_cast<double>(frames);
}

TEST(TempoSync, LfoSyncDerivesTheRateFromTheTempo)
{
    auto plugIn = makePreparedDelay();
    reportHostTempo(*plugIn, 120.0);
    setControl(*plugIn, kModPowerId, 1);
    setControl(*plugIn, kModEffectId, 4); // CHORUS
    setControl(*plugIn, kModSyncedRateId, 12);
    setControl(*plugIn, kLfoSyncId, 1);
    // At 120 BPM, two beats a second, rate entry 12 gives 2 Hz, so it is one cycle per beat. At 90
    // BPM the same entry gives 1.5 Hz.
    EXPECT_DOUBLE_EQ(plugIn->modulationRateHz(), 2.0);
    EXPECT_NEAR(lfoRateHz(*plugIn), 2.0, 1e-6);

    reportHostTempo(*plugIn, 90.0);
    EXPECT_NEAR(lfoRateHz(*plugIn), 1.5, 1e-6) << "the tempo reaction re-rates";

    setControl(*plugIn, kLfoSyncId, 0);
    EXPECT_NEAR(lfoRateHz(*plugIn), 0.12, 1e-6) << "the free rate returns";
}

TEST(TempoSync, LinkedDelaysIgnoreTheRightSettings)
{
    auto plugIn = makePreparedDelay(44100);
    // While the delays are linked, as they are by default, the right line copies the left: 300 ms
    // at 44.1 kHz is 13230 samples. The right's own 700 ms and its sync setting are ignored.
    setControl(*plugIn, kDelayLeftId, 300);
    setControl(*plugIn, kDelayRightId, 700);
    setControl(*plugIn, kDelayRightSyncedId, 12);
    setControl(*plugIn, kSyncRightId, 1);
    EXPECT_DOUBLE_EQ(plugIn->engine.rightLine().delaySamples,
                     plugIn->engine.leftLine().delaySamples);
    EXPECT_DOUBLE_EQ(plugIn->engine.rightLine().delaySamples, 13230.0);

    // Unlinking brings the right settings into force: synced index 12 at the default 60 BPM gives
    // 44100 samples, then switching sync off gives 700 ms.
    setControl(*plugIn, kLinkDelayId, 0);
    EXPECT_DOUBLE_EQ(plugIn->engine.rightLine().delaySamples, 44100.0) << "1/4 at 60 BPM";
    setControl(*plugIn, kSyncRightId, 0);
    EXPECT_DOUBLE_EQ(plugIn->engine.rightLine().delaySamples, 30870.0) << "700 ms";
}
} // namespace
