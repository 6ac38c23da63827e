// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/lv2/Lv2Transport.h"

#include "core/CPlugIn.h"

#include "lv2/atom/util.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Keeps a reference to the mapped URIDs rather than a copy, so the Lv2Uris object must outlive
// this transport; in Lv2Plugin the uris member is declared before transport and is therefore built
// first.
Lv2Transport::Lv2Transport(const Lv2Uris& mappedUris) : uris(mappedUris) {}

// Hosts differ in the number types they send.
bool Lv2Transport::numberOf(const LV2_Atom* atom, double& value) const
{
    // A null atom means the position object left this property out, and the caller then keeps its
    // last value.
    if (!atom)
        return false;
    if (atom->type == uris.atomFloat)
        value = reinterpret_cast<const LV2_Atom_Float*>(atom)->body;
    else if (atom->type == uris.atomDouble)
        value = reinterpret_cast<const LV2_Atom_Double*>(atom)->body;
    else if (atom->type == uris.atomInt)
        value = reinterpret_cast<const LV2_Atom_Int*>(atom)->body;
    else if (atom->type == uris.atomLong)
        value = static_cast<double>(reinterpret_cast<const LV2_Atom_Long*>(atom)->body);
    else
        return false;
    // NaN and infinity count as absent. The caller reads value only when this returns true.
    return std::isfinite(value);
}

void Lv2Transport::applyPosition(const LV2_Atom_Object& position, CPlugIn& plugIn)
{
    const LV2_Atom* bpm = nullptr;
    const LV2_Atom* beatsPerBar = nullptr;
    const LV2_Atom* beatUnit = nullptr;
    const LV2_Atom* atFrame = nullptr;
    const LV2_Atom* atSpeed = nullptr;
    // Each pointer receives the matching property or stays null, and the trailing 0 ends the key
    // list.
    lv2_atom_object_get(&position, uris.timeBeatsPerMinute, &bpm, uris.timeBeatsPerBar,
                        &beatsPerBar, uris.timeBeatUnit, &beatUnit, uris.timeFrame, &atFrame,
                        uris.timeSpeed, &atSpeed, 0);
    double value = 0.0;
    // Only a positive tempo replaces the kept one, so once any tempo arrived, knowsTempo() stays
    // true.
    if (numberOf(bpm, value) && value > 0.0)
        timeInfo.tempo = value;
    if (numberOf(beatsPerBar, value) && value > 0.0)
        timeInfo.timeSigNumerator = static_cast<float>(value);
    // The beat unit is truncated and accepted only in 1..256: 8.0 gives 8, 0.5 is ignored.
    if (numberOf(beatUnit, value) && value >= 1.0 && value <= 256.0)
        timeInfo.timeSigDenominator = static_cast<int32_t>(value);
    if (numberOf(atFrame, value))
        frame = std::max(value, 0.0);
    if (numberOf(atSpeed, value))
        speed = value;
    // Set even when the object carried none of these properties, so advance() starts moving the
    // frame after the first position of any kind.
    positioned = true;
    send(plugIn);
}

void Lv2Transport::advance(uint32_t frames, CPlugIn& plugIn)
{
    // A stopped transport (speed 0) or one never positioned sends nothing per block.
    if (!positioned || speed == 0.0)
        return;
    // Frame 1000 at speed 1 after 256 frames becomes 1256; a negative speed rewinds, but never
    // below 0.
    frame = std::max(frame + speed * frames, 0.0);
    send(plugIn);
}

void Lv2Transport::send(CPlugIn& plugIn)
{
    // Truncated and clamped to the uint32 range: a frame of 5e9 becomes 4294967295.
    timeInfo.samplePosition = static_cast<uint32_t>(
        std::min(std::trunc(frame), double{std::numeric_limits<uint32_t>::max()}));
    // Seconds come from the truncated sample position: 48000 at 48000 Hz gives 1.0.
    timeInfo.seconds = static_cast<double>(timeInfo.samplePosition) / plugIn.sampleRate;
    HostMessage message;
    message.timeInfo = &timeInfo;
    plugIn.hostMessage(kHostMessageTimeInfo, &message);
}
