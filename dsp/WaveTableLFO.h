// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

namespace ZarnikCore
{

// Low-frequency oscillator reading one of eight 1024-point wavetables with linear
// interpolation. Phases are in table steps (0..1024).
class WaveTableLFO
{
public:
    static constexpr int32_t tableSize = 1024;
    static constexpr int32_t tableCount = 8;
    using Table = std::array<double, tableSize>;
    using Tables = std::array<Table, tableCount>;

    // 0 sine, 1 saw, 2 triangle, 3 square, 4 harmonic saw, 5 harmonic triangle,
    // 6 harmonic square, 7 soft square. Built once and shared by every oscillator.
    const Tables* tables;
    double phase = 0.0;
    double quadraturePhase = tableSize / 4.0; // a quarter cycle ahead of phase
    double increment = 0.0;                   // table steps per sample
    double sampleRate = 44100.0;
    double frequency = 0.0; // Hz
    bool invert = false;
    int32_t waveform = 0; // 0 sine, 1 triangle, 2 saw, 3 square, 4 soft square
    int32_t bandLimited = 0;
    int32_t unipolar = 0; // 1: output 0..1, 0: output -1..1
    double amplitude = 1.0;
    double lastValue = 0.0; // last table value after inversion and unipolar mapping
    double phaseOffsetIndex = 0.0;

    WaveTableLFO();

    // Defaults used by every owner: unipolar sine at 0.1 Hz with full amplitude.
    void initialise();
    void setRate(double hz);
    double read();
    // `frames` successive reads into values: the same values, phase and lastValue.
    void readRun(double* values, int32_t frames);
    void readQuadrature(double* main, double* quadrature);
    // Interpolated value of the selected table, without inversion, mapping or amplitude.
    double valueAtPhase(double position) const;
    void resetPhase(double degrees);

    static const Tables& sharedTables();

private:
    // Inlined into the readers, which run every sample.
    [[gnu::always_inline]] const Table& selectedTable(bool forQuadrature) const;
    [[gnu::always_inline]] double shape(double tableValue) const;
    [[gnu::always_inline]] double scaled(double shapedValue) const;
};

} // namespace ZarnikCore
