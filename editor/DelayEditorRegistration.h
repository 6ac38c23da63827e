// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Makes StereoDelayVSTGUI the editor every delay plug-in object creates from now on. Linking
// the editor library into the plug-in module does this by itself when the module loads.
void registerDelayEditor();
