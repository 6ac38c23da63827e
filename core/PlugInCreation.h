// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class CPlugIn;

// The product's plug-in object: a new StereoDelayPlugIn, or null when it cannot be allocated.
// Each host component owns the object it gets.
CPlugIn* createPlugIn();
