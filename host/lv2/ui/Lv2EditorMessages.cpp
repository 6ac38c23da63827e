// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/lv2/ui/Lv2EditorMessages.h"

#include "host/lv2/Lv2Protocol.h"

#include "lv2/atom/forge.h"
#include "lv2/atom/util.h"

#include <cmath>
#include <cstring>

namespace
{
// Room for an object header, one property header and the padding of its value.
constexpr size_t kObjectOverhead = 64;

// Visits the properties of an object in order; false when one does not lie inside the object
// with the whole of its value (nothing after it is visited).
template <typename Visit> bool forEachProperty(const LV2_Atom_Object* object, Visit visit)
{
    // atom.size counts only the body bytes, so end is the first byte past the object.
    const auto* end = reinterpret_cast<const uint8_t*>(&object->body) + object->atom.size;
    LV2_ATOM_OBJECT_FOREACH(object, property)
    {
        // The value's body starts right after its LV2_Atom header. The test compares the size
        // against the room that is left, rather than adding it to a pointer, which cannot
        // overflow. For example, 8 bytes left and a value size of 12 gives false.
        const auto* valueBody = reinterpret_cast<const uint8_t*>(&property->value + 1);
        if (valueBody > end || property->value.size > static_cast<size_t>(end - valueBody))
            return false;
        visit(property->key, property->value);
    }
    return true;
}
} // namespace

Lv2EditorMessages::Lv2EditorMessages(LV2_URID_Map& uridMap) : map(uridMap)
{
    const auto urid = [this](const char* uri) { return map.map(map.handle, uri); };
    urids = {urid(LV2_ATOM__eventTransfer),   urid(LV2_ATOM__Object),
             urid(LV2_ATOM__Blank),           urid(LV2_ATOM__String),
             urid(LV2_ATOM__Float),           urid(LV2_ATOM__Double),
             urid(Lv2Protocol::kEditorHello), urid(Lv2Protocol::kEditorState),
             urid(Lv2Protocol::kEditorFeed),  urid(Lv2Protocol::kPresetName),
             urid(Lv2Protocol::kLfoPhase),    urid(Lv2Protocol::kTempo)};
}

std::vector<uint8_t> Lv2EditorMessages::hello() const
{
    return object(urids.editorHello, nullptr);
}

std::vector<uint8_t> Lv2EditorMessages::presetName(const std::string& name) const
{
    return object(urids.editorState, &name);
}

std::vector<uint8_t> Lv2EditorMessages::object(LV2_URID type, const std::string* name) const
{
    std::vector<uint8_t> bytes(kObjectOverhead + (name ? name->size() : 0));
    LV2_Atom_Forge forge;
    lv2_atom_forge_init(&forge, &map);
    lv2_atom_forge_set_buffer(&forge, bytes.data(), bytes.size());
    LV2_Atom_Forge_Frame frame;
    // An id of 0 makes a blank object; type is the message kind, such as editorHello or
    // editorState.
    const LV2_Atom_Forge_Ref start = lv2_atom_forge_object(&forge, &frame, 0, type);
    if (name)
    {
        lv2_atom_forge_key(&forge, urids.presetName);
        lv2_atom_forge_string(&forge, name->data(), static_cast<uint32_t>(name->size()));
    }
    lv2_atom_forge_pop(&forge, &frame);
    const auto* atom = lv2_atom_forge_deref(&forge, start);
    // The total size is the header plus the body as the forge left it after the pop, padding
    // included.
    bytes.resize(lv2_atom_total_size(atom));
    return bytes;
}

Lv2EditorMessages::Message Lv2EditorMessages::read(const void* buffer, uint32_t size) const
{
    const auto* atom = static_cast<const LV2_Atom*>(buffer);
    // The buffer must hold an object header and the whole declared atom. The body must hold at
    // least the id and otype, and the type must be Object or Blank; otherwise the result is
    // monostate.
    if (!atom || size < sizeof(LV2_Atom_Object) || lv2_atom_total_size(atom) > size ||
        atom->size < sizeof(LV2_Atom_Object_Body) ||
        (atom->type != urids.object && atom->type != urids.blank))
        return {};
    const auto& object = *static_cast<const LV2_Atom_Object*>(buffer);
    // Only state and feed messages are read; a hello or any other otype gives no message.
    if (object.body.otype == urids.editorState)
        return readState(object);
    if (object.body.otype == urids.editorFeed)
        return readFeed(object);
    return {};
}

Lv2EditorMessages::Message Lv2EditorMessages::readState(const LV2_Atom_Object& object) const
{
    EditorState state;
    const bool whole =
        forEachProperty(&object,
                        [&](LV2_URID key, const LV2_Atom& value)
                        {
                            // Other keys and non-string values are skipped, and a later presetName
                            // replaces an earlier one.
                            if (key != urids.presetName || value.type != urids.string)
                                return;
                            const char* text =
                                static_cast<const char*>(LV2_ATOM_BODY_CONST(&value));
                            // strnlen keeps the read inside the value even without a terminating
                            // NUL, and leaves the NUL out of the name.
                            state.presetName = std::string(text, strnlen(text, value.size));
                        });
    // A truncated property drops the whole message, even if a name was already taken.
    return whole ? Message(state) : Message();
}

Lv2EditorMessages::Message Lv2EditorMessages::readFeed(const LV2_Atom_Object& object) const
{
    std::optional<double> phase;
    EditorFeed feed;
    const bool whole = forEachProperty(&object,
                                       [&](LV2_URID key, const LV2_Atom& value)
                                       {
                                           // A repeated key takes its last value. A later value of
                                           // the wrong type or a non-finite value resets it to
                                           // nullopt.
                                           if (key == urids.lfoPhase)
                                               phase = numberOf(&value);
                                           else if (key == urids.tempo)
                                               feed.tempo = numberOf(&value);
                                       });
    // The phase is required, while the tempo may stay empty.
    if (!whole || !phase)
        return {};
    feed.lfoPhase = *phase;
    return feed;
}

std::optional<double> Lv2EditorMessages::numberOf(const void* value) const
{
    const auto* atom = static_cast<const LV2_Atom*>(value);
    // Starting at NaN makes any other type or size, and any NaN or infinite payload, come out as
    // nullopt. A float is widened to double.
    double number = NAN;
    if (atom->type == urids.doubleType && atom->size == sizeof(double))
        number = static_cast<const LV2_Atom_Double*>(value)->body;
    else if (atom->type == urids.floatType && atom->size == sizeof(float))
        number = static_cast<const LV2_Atom_Float*>(value)->body;
    return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}
