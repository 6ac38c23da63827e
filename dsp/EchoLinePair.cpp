// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/EchoLinePair.h"

namespace ZarnikCore
{

void EchoLinePair::setRouting(Routing newRouting)
{
    current = newRouting;
    // Only ping-pong turns on each line's cross mode, which takes in the crossInput that step sets
    // every frame; every other routing turns it off on both lines.
    left.crossInputMode = newRouting == Routing::pingPong;
    right.crossInputMode = newRouting == Routing::pingPong;
}

void EchoLinePair::stepEachLine(const StereoChunk& recorded, StereoChunk& outputs,
                                StereoChunk& delayed, int32_t frames)
{
    // The left line runs all frames before the right one starts, since nothing here passes samples
    // between the lines.
    left.stepRun(recorded.left, outputs.left, delayed.left, frames);
    right.stepRun(recorded.right, outputs.right, delayed.right, frames);
}

} // namespace ZarnikCore
