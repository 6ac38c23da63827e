// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "clap/ext/params.h"

#include <cstdint>
#include <optional>
#include <vector>

class CPlugIn;

namespace ClapBinding
{

// Hosts store these ids in projects and automation: they never change. Controls keep their
// control ids; the bypass has one of its own beyond them.
inline constexpr clap_id kBypassParamId = 2056;

// The parameters a CLAP host sees: every control the user sets (not the meters), in the
// plug-in's list order, then the bypass. Values are the controls' plain values in their own
// units; the texts are those of the host's parameter view of the other formats.
class ClapParameters
{
public:
    // Takes the plug-in's controls and their current values as the defaults.
    void publish(const CPlugIn& plugIn);

    uint32_t count() const { return static_cast<uint32_t>(entries.size()); }
    bool info(const CPlugIn& plugIn, uint32_t index, clap_param_info_t& info) const;
    // The control's list position for a parameter id; none for the bypass or an unknown id.
    // Real-time safe.
    std::optional<uint32_t> positionOf(clap_id id) const;
    clap_id idOf(const CPlugIn& plugIn, uint32_t position) const;
    bool isKnown(clap_id id) const { return id == kBypassParamId || positionOf(id).has_value(); }

    static bool valueToText(const CPlugIn& plugIn, uint32_t position, double value, char* text,
                            uint32_t capacity);
    static std::optional<double> textToValue(const CPlugIn& plugIn, uint32_t position,
                                             const char* text);

    // The plain value a write of `plain` leaves in the control: whole numbers for whole-number
    // controls and lists.
    static float storablePlain(const CPlugIn& plugIn, uint32_t position, double plain);

private:
    struct Entry
    {
        clap_id id;
        uint32_t position;
        double defaultValue;
    };

    std::vector<Entry> entries;
    std::vector<int32_t> positionById; // -1 where no control has the id
};

} // namespace ClapBinding
