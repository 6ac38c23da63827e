// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

namespace ZarnikCore
{

// A delay length as a note value: "a/b" is a/b of a whole note, "." dotted, "T" triplet.
struct DelayNote
{
    const char* label;
    double beats; // quarter notes
};

// One LFO cycle as a note value.
struct LfoNoteRate
{
    const char* label;
    double cyclesPerBeat;
};

// Ordered by label (the order the controls step through), not by length.
inline constexpr std::array<DelayNote, 30> delayNoteTable{{
    {"1/64", 0.0625},     {"1/64.", 0.09375},    {"1/64T", 1.0 / 24.0}, {"1/32", 0.125},
    {"1/32.", 0.1875},    {"1/32T", 1.0 / 12.0}, {"1/16", 0.25},        {"1/16.", 0.375},
    {"1/16T", 1.0 / 6.0}, {"1/8", 0.5},          {"1/8.", 0.75},        {"1/8T", 1.0 / 3.0},
    {"1/4", 1.0},         {"1/4.", 1.5},         {"1/4T", 2.0 / 3.0},   {"1/2", 2.0},
    {"1/2.", 3.0},        {"1/2T", 4.0 / 3.0},   {"1/1", 4.0},          {"1/1.", 6.0},
    {"1/1T", 8.0 / 3.0},  {"2/1", 8.0},          {"2/1.", 12.0},        {"2/1T", 16.0 / 3.0},
    {"3/1", 12.0},        {"3/1.", 18.0},        {"3/1T", 8.0},         {"4/1", 16.0},
    {"4/1.", 24.0},       {"4/1T", 32.0 / 3.0},
}};

// Ordered by rate; the label names the note length of one cycle.
inline constexpr std::array<LfoNoteRate, 22> lfoRateTable{{
    {"4/1", 0.0625},      {"2/1.", 1.0 / 12.0}, {"4/1T", 0.09375},   {"2/1", 0.125},
    {"1/1.", 1.0 / 6.0},  {"2/1T", 0.1875},     {"1/1", 0.25},       {"1/2.", 1.0 / 3.0},
    {"1/1T", 0.375},      {"1/2", 0.5},         {"1/4.", 2.0 / 3.0}, {"1/2T", 0.75},
    {"1/4", 1.0},         {"1/8.", 4.0 / 3.0},  {"1/4T", 1.5},       {"1/8", 2.0},
    {"1/16.", 8.0 / 3.0}, {"1/8T", 3.0},        {"1/16", 4.0},       {"1/32.", 16.0 / 3.0},
    {"1/16T", 6.0},       {"1/32", 8.0},
}};

// Lookups clamp the index into the table, so a stray value can never read outside it.
const DelayNote& delayNoteAt(int32_t index);
const LfoNoteRate& lfoRateAt(int32_t index);

} // namespace ZarnikCore
