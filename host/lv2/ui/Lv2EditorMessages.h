// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lv2/atom/atom.h"
#include "lv2/urid/urid.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The UI's side of the atom messages it exchanges with the plug-in (host/lv2/Lv2Protocol.h):
// the messages it sends as atom bytes, and the plug-in's messages read from the notify port.
// Anything malformed, truncated or unknown reads as no message.
class Lv2EditorMessages
{
public:
    struct EditorState
    {
        std::optional<std::string> presetName;
    };
    struct EditorFeed
    {
        double lfoPhase = 0.0;
        std::optional<double> tempo;
    };
    using Message = std::variant<std::monostate, EditorState, EditorFeed>;

    explicit Lv2EditorMessages(LV2_URID_Map& map);

    // The port protocol the messages travel with (atom:eventTransfer).
    LV2_URID eventTransfer() const { return urids.eventTransfer; }

    std::vector<uint8_t> hello() const;
    std::vector<uint8_t> presetName(const std::string& name) const;
    Message read(const void* atom, uint32_t size) const;

private:
    struct Urids
    {
        LV2_URID eventTransfer;
        LV2_URID object;
        LV2_URID blank;
        LV2_URID string;
        LV2_URID floatType;
        LV2_URID doubleType;
        LV2_URID editorHello;
        LV2_URID editorState;
        LV2_URID editorFeed;
        LV2_URID presetName;
        LV2_URID lfoPhase;
        LV2_URID tempo;
    };

    std::vector<uint8_t> object(LV2_URID type, const std::string* name) const;
    Message readState(const LV2_Atom_Object& object) const;
    Message readFeed(const LV2_Atom_Object& object) const;
    std::optional<double> numberOf(const void* atom) const;

    LV2_URID_Map& map;
    Urids urids;
};
