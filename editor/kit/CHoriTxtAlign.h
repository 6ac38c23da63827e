// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Kit
{

enum CHoriTxtAlign
{
    kLeftText,
    kCenterText,
    kRightText
};

} // namespace Kit
