// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LinkedControls.h"

#include "core/ForEachControl.h"

namespace LinkedControls
{

// Linear scan in list order; an id that appears twice resolves to its first position, since found
// stops changing once set.
int32_t positionOfControlId(const CPlugIn& plugIn, uint32_t controlId)
{
    int32_t found = -1;
    forEachControl(plugIn,
                   [&](uint32_t position, const ControlRecord& control)
                   {
                       if (found < 0 && control.controlId == controlId)
                           found = static_cast<int32_t>(position);
                   });
    return found;
}

void propagate(CPlugIn& plugIn, const std::function<double(uint32_t position)>& plainValueAt,
               const std::function<void(uint32_t position, float plainValue)>& follow)
{
    forEachControl(plugIn,
                   [&](uint32_t position, const ControlRecord& control)
                   {
                       ControlUpdateList list;
                       // The plain value is narrowed to float; a false answer skips this control.
                       if (!plugIn.linkedControlUpdates(control.controlId,
                                                        static_cast<float>(plainValueAt(position)),
                                                        &list, true))
                           return;
                       for (const ControlUpdate& update : list.entries)
                       {
                           // A follower whose id matches no listed control is dropped; the
                           // assignable buttons, for one, have no control record.
                           const int32_t linked = positionOfControlId(plugIn, update.controlId);
                           if (linked >= 0)
                               follow(static_cast<uint32_t>(linked), update.value);
                       }
                       // Freed through the plug-in only after every follower was visited, so the
                       // entries stay valid while follow runs.
                       plugIn.freeControlUpdateList(&list);
                   });
}

} // namespace LinkedControls
