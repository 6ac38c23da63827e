// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ArtColour.h"

// The shared materials of the skin. Light always comes from above: upper edges catch a
// highlight, lower edges and cast shadows are dark.
namespace ArtPalette
{
inline constexpr ArtColour kBodyTop = ArtColour::rgb255(66, 70, 77);
inline constexpr ArtColour kBodyBottom = ArtColour::rgb255(37, 39, 44);
inline constexpr ArtColour kBodyHoverTop = ArtColour::rgb255(84, 89, 97);
inline constexpr ArtColour kBodyHoverBottom = ArtColour::rgb255(47, 50, 56);
inline constexpr ArtColour kOutline = ArtColour::grey(0, 0.7);
inline constexpr ArtColour kShadow = ArtColour::grey(0, 0.6);
inline constexpr ArtColour kRecess = ArtColour::rgb255(8, 9, 11, 0.34);
inline constexpr ArtColour kTextBright = ArtColour::rgb255(236, 238, 241);
inline constexpr ArtColour kTextNormal = ArtColour::rgb255(188, 192, 198);
inline constexpr ArtColour kTextDim = ArtColour::rgb255(128, 132, 139);
inline constexpr ArtColour kTextDisabled = ArtColour::rgb255(78, 81, 86);
inline constexpr ArtColour kNeutralAccent = ArtColour::rgb255(150, 154, 160);
} // namespace ArtPalette
