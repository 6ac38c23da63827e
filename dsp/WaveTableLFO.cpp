// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/WaveTableLFO.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <utility>

namespace ZarnikCore
{

namespace
{
using Table = WaveTableLFO::Table;
using Tables = WaveTableLFO::Tables;
constexpr int32_t size = WaveTableLFO::tableSize;
constexpr double sizeAsDouble = static_cast<double>(WaveTableLFO::tableSize);

// Slots in the Tables array; the order here differs from the waveform codes, which TableChoice
// maps.
enum TableIndex : int32_t
{
    sineTable,
    sawTable,
    triangleTable,
    squareTable,
    harmonicSawTable,
    harmonicTriangleTable,
    harmonicSquareTable,
    softSquareTable,
};

// Waveform codes 0..4 index a TableChoice; the readers fall back to the sine table for any other
// code.
constexpr int32_t waveformCount = 5; // sine, triangle, saw, square, soft square
using TableChoice = std::array<int32_t, waveformCount>;
// Without band limiting, saw and square are the sampled ideal shapes.
constexpr TableChoice plainTables = {sineTable, triangleTable, sawTable, squareTable,
                                     softSquareTable};
constexpr TableChoice bandLimitedTables = {sineTable, triangleTable, harmonicSawTable,
                                           harmonicSquareTable, softSquareTable};
// The quadrature reader alone has a band-limited triangle.
constexpr TableChoice bandLimitedQuadratureTables = {
    sineTable, harmonicTriangleTable, harmonicSawTable, harmonicSquareTable, softSquareTable};
// readQuadrature copies the main value into the quadrature output for this waveform.
constexpr int32_t softSquareWaveform = 4;

// Angle of entry i over one cycle: a quarter of the way through the table is pi / 2.
double angle(int32_t i)
{
    return 2.0 * std::numbers::pi * i / sizeAsDouble;
}

template <typename Term> Table sampled(Term term)
{
    Table table{};
    for (int32_t i = 0; i < size; ++i)
        table[static_cast<std::size_t>(i)] = term(i);
    return table;
}

// Sum of sin(h * theta) * weight over the given harmonics.
template <typename Harmonics> Table harmonicSum(const Harmonics& harmonics)
{
    // Each entry sums every harmonic's sine at that angle, so the result has no components above
    // the highest listed harmonic.
    return sampled(
        [&](int32_t i)
        {
            double sum = 0.0;
            for (const auto& [harmonic, weight] : harmonics)
                sum += weight * std::sin(harmonic * angle(i));
            return sum;
        });
}

void scaleBy(Table& table, double divisor)
{
    for (double& value : table)
        value /= divisor;
}

double largest(const Table& table)
{
    return *std::max_element(table.begin(), table.end());
}

using Harmonic = std::pair<double, double>;

Tables buildTables()
{
    Tables tables{};
    tables[sineTable] = sampled([](int32_t i) { return std::sin(angle(i)); });
    // Rises from 0 at i = 0 to 511/512 at i = 511, jumps to -511/512 at i = 512 and climbs back to
    // 0 at i = 1023.
    tables[sawTable] =
        sampled([](int32_t i) { return i < size / 2 ? i / 512.0 : (i - 511) / 512.0 - 1.0; });
    // Peaks at 1 at i = 256, crosses 0 at 512 and bottoms at -1 at 768.
    tables[triangleTable] = sampled(
        [](int32_t i)
        {
            if (i < size / 4)
                return i / 256.0;
            if (i < 3 * size / 4)
                return 1.0 - (i - 256) / 256.0;
            return (i - 768) / 256.0 - 1.0;
        });
    // Zero at i = 0 only, then +1 for the first half and -1 for the second.
    tables[squareTable] =
        sampled([](int32_t i) { return i == 0 ? 0.0 : (i < size / 2 ? 1.0 : -1.0); });

    const Harmonic saw[] = {{1, 1.0},      {2, -1.0 / 2}, {3, 1.0 / 3},
                            {4, -1.0 / 4}, {5, 1.0 / 5},  {6, -1.0 / 6}};
    const Harmonic triangle[] = {{1, 1.0}, {3, -1.0 / 9}, {5, 1.0 / 25}, {7, -1.0 / 49}};
    const Harmonic square[] = {{1, 1.0}, {3, 1.0 / 3}, {5, 1.0 / 5}};
    const Harmonic softSquare[] = {{1, 1.0},     {3, 1.0 / 3},   {5, 1.0 / 5},   {7, 1.0 / 7},
                                   {9, 1.0 / 9}, {11, 1.0 / 11}, {13, 1.0 / 13}, {15, 1.0 / 15}};
    tables[harmonicSawTable] = harmonicSum(saw);
    tables[harmonicTriangleTable] = harmonicSum(triangle);
    tables[harmonicSquareTable] = harmonicSum(square);
    tables[softSquareTable] = harmonicSum(softSquare);
    // Divided by their positive peaks so each tops out at exactly 1.
    for (int32_t normalised : {harmonicSawTable, harmonicTriangleTable, harmonicSquareTable})
        scaleBy(tables[normalised], largest(tables[normalised]));
    // Overscaled and clipped: a square with slightly rounded edges.
    Table& soft = tables[softSquareTable];
    // The peak becomes 1.25 before clipping at plus or minus 1, which flattens the tops into
    // rounded square edges.
    scaleBy(soft, 0.8 * largest(soft));
    for (double& value : soft)
        value = std::clamp(value, -1.0, 1.0);
    return tables;
}

// wrapped for a phase outside 0..1024: once a cycle, kept out of the readers' loops.
[[gnu::noinline]] double wrappedFromOutside(double position)
{
    // The usual way out of range: one step past the end, undone by one subtraction.
    if (position >= sizeAsDouble && position < 2.0 * sizeAsDouble)
        return position - sizeAsDouble;
    // NaN or infinity restarts the cycle at 0.
    if (!std::isfinite(position))
        return 0.0;
    // fmod keeps the sign, so -100 stays -100 and then becomes 924, and 3000 becomes 952.
    const double reduced = std::fmod(position, sizeAsDouble);
    const double positive = reduced < 0.0 ? reduced + sizeAsDouble : reduced;
    return positive < sizeAsDouble ? positive : 0.0; // a tiny negative rounds up to 1024
}

// Brings a phase into 0..1024; a plain subtraction in the usual case.
double wrapped(double position)
{
    return position >= 0.0 && position < sizeAsDouble ? position : wrappedFromOutside(position);
}

double interpolated(const Table& table, int32_t index, double fraction)
{
    // The last entry interpolates towards entry 0, closing the cycle.
    const int32_t next = index + 1 == size ? 0 : index + 1;
    return (1.0 - fraction) * table[static_cast<std::size_t>(index)] +
           fraction * table[static_cast<std::size_t>(next)];
}

// position is already wrapped into 0..1024, where truncation is floor.
double interpolatedAt(const Table& table, double position)
{
    // Position 10.25 reads 0.75 of entry 10 plus 0.25 of entry 11.
    const auto index = static_cast<int32_t>(position);
    return interpolated(table, index, position - index);
}
} // namespace

const WaveTableLFO::Tables& WaveTableLFO::sharedTables()
{
    // Built once on first use, with initialisation the language makes thread-safe; every LFO
    // points at this one set.
    static const Tables tables = buildTables();
    return tables;
}

WaveTableLFO::WaveTableLFO() : tables(&sharedTables()) {}

// Phase, quadraturePhase, increment and invert keep their values.
void WaveTableLFO::initialise()
{
    unipolar = 1;
    amplitude = 1.0;
    frequency = 0.1;
    waveform = 0;
    bandLimited = 0;
    lastValue = 0.0;
    phaseOffsetIndex = 0.0;
}

void WaveTableLFO::setRate(double hz)
{
    frequency = hz;
    // Table positions per sample: 1 Hz at 48000 Hz steps 1024 / 48000, about 0.021; it uses
    // sampleRate as set at the time of the call.
    increment = hz * sizeAsDouble / sampleRate;
}

inline const WaveTableLFO::Table& WaveTableLFO::selectedTable(bool forQuadrature) const
{
    // Band limiting off uses the plain tables for both readers.
    const TableChoice& choice = bandLimited == 0 ? plainTables
                                : forQuadrature  ? bandLimitedQuadratureTables
                                                 : bandLimitedTables;
    const bool known = waveform >= 0 && waveform < waveformCount;
    const int32_t index = known ? choice[static_cast<std::size_t>(waveform)] : sineTable;
    return (*tables)[static_cast<std::size_t>(index)];
}

inline double WaveTableLFO::shape(double tableValue) const
{
    // Maps -1..1 to 0..1 only when unipolar is exactly 1.
    double v = invert ? -tableValue : tableValue;
    if (unipolar == 1)
        v = 0.5 * v + 0.5;
    return v;
}

inline double WaveTableLFO::scaled(double shapedValue) const
{
    // Scales around 0.5: amplitude 0.4 turns 1 into 0.7 and 0 into 0.3.
    if (unipolar != 0)
        return amplitude * shapedValue - 0.5 * amplitude + 0.5;
    return amplitude * shapedValue;
}

double WaveTableLFO::read()
{
    const double position = wrapped(phase);
    const double v = interpolatedAt(selectedTable(false), position);
    phase = wrapped(position + increment);
    // lastValue keeps the shaped value before amplitude scaling.
    lastValue = shape(v);
    return scaled(lastValue);
}

void WaveTableLFO::readRun(double* values, int32_t frames)
{
    // A non-positive count leaves phase and lastValue untouched; the table is chosen once, so a
    // waveform change takes effect at the next call.
    if (frames <= 0)
        return;
    const Table& table = selectedTable(false);
    double position = wrapped(phase);
    double shapedValue = lastValue;
    for (int32_t i = 0; i < frames; ++i)
    {
        shapedValue = shape(interpolatedAt(table, position));
        values[i] = scaled(shapedValue);
        position = wrapped(position + increment);
    }
    phase = position;
    lastValue = shapedValue;
}

void WaveTableLFO::readQuadrature(double* main, double* quadrature)
{
    const double position = wrapped(phase);
    const double quadraturePosition = wrapped(quadraturePhase);
    const Table& table = selectedTable(true);
    // The main phase's fraction serves both lookups; both phases advance by the same increment.
    const auto whole = static_cast<int32_t>(position); // wrapped: truncation is floor
    const double fraction = position - whole;
    const double mainValue = interpolated(table, whole, fraction);
    const double quadratureValue =
        waveform == softSquareWaveform
            ? mainValue
            : interpolated(table, static_cast<int32_t>(quadraturePosition), fraction);
    phase = wrapped(position + increment);
    quadraturePhase = wrapped(quadraturePosition + increment);
    lastValue = shape(mainValue);
    *main = scaled(lastValue);
    *quadrature = scaled(shape(quadratureValue));
}

double WaveTableLFO::valueAtPhase(double position) const
{
    // The raw table value: no shaping or scaling, and the phase does not move.
    return interpolatedAt(selectedTable(false), wrapped(position));
}

void WaveTableLFO::resetPhase(double degrees)
{
    // Degrees to table position: 90 gives 256 and 450 wraps to the same; quadraturePhase is left
    // as it was.
    phase = wrapped(degrees / 360.0 * sizeAsDouble);
    phaseOffsetIndex = phase;
}

} // namespace ZarnikCore
