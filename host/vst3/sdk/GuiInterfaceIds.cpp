// SPDX-License-Identifier: GPL-3.0-or-later
// Interface ids of the editor-view interfaces (view, frame, content scale and the Linux run
// loop). The SDK sources we build define the ids of the audio interfaces only; the view
// interfaces get theirs here, once for the whole program.
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

namespace Steinberg
{

DEF_CLASS_IID(IPlugView)
DEF_CLASS_IID(IPlugFrame)
DEF_CLASS_IID(IPlugViewContentScaleSupport)

#if SMTG_OS_LINUX
namespace Linux
{

DEF_CLASS_IID(IEventHandler)
DEF_CLASS_IID(ITimerHandler)
DEF_CLASS_IID(IRunLoop)

} // namespace Linux
#endif
} // namespace Steinberg
