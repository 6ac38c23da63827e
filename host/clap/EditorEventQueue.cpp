// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/clap/EditorEventQueue.h"

namespace ClapBinding
{

bool EditorEventQueue::push(Kind kind, clap_id id, double value)
{
    // Only the main thread writes `written`, so a relaxed load suffices; the acquire on `read`
    // keeps a slot from being reused before the reader is done with it.
    const uint32_t next = written.load(std::memory_order_relaxed);
    // Unsigned subtraction stays right across wrap-around: written 2 and read 4294967295 give 3
    // entries in flight.
    if (next - read.load(std::memory_order_acquire) >= kCapacity)
        return false;
    // Because 512 divides 2^32, the slot index keeps counting on smoothly when the counters wrap.
    ring[next % kCapacity] = {kind, id, value};
    // The release store publishes the entry's contents before the new count becomes visible.
    written.store(next + 1, std::memory_order_release);
    return true;
}

bool EditorEventQueue::empty() const
{
    return written.load(std::memory_order_acquire) == read.load(std::memory_order_relaxed);
}

void EditorEventQueue::drainTo(const clap_output_events_t& out)
{
    // Entries pushed while this drain runs wait for the next drain.
    const uint32_t end = written.load(std::memory_order_acquire);
    uint32_t next = read.load(std::memory_order_relaxed);
    for (; next != end; ++next)
    {
        const Entry& entry = ring[next % kCapacity];
        if (entry.kind == Kind::Value)
        {
            clap_event_param_value_t event{};
            event.header = {sizeof event, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
            event.param_id = entry.id;
            // -1 in the note, port, channel and key fields addresses the parameter as a whole
            // rather than one note.
            event.note_id = -1;
            event.port_index = -1;
            event.channel = -1;
            event.key = -1;
            event.value = entry.value;
            out.try_push(&out, &event.header);
            continue;
        }
        clap_event_param_gesture_t event{};
        event.header = {sizeof event, 0, CLAP_CORE_EVENT_SPACE_ID,
                        entry.kind == Kind::BeginGesture
                            ? static_cast<uint16_t>(CLAP_EVENT_PARAM_GESTURE_BEGIN)
                            : static_cast<uint16_t>(CLAP_EVENT_PARAM_GESTURE_END),
                        0};
        event.param_id = entry.id;
        out.try_push(&out, &event.header);
    }
    // Slots are released to the writer only after every entry up to `end` has been handed on.
    read.store(next, std::memory_order_release);
}

} // namespace ClapBinding
