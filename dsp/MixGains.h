// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace ZarnikCore
{

// The gains of the dry/wet mix for a wet amount of 0..1: equal at 50 % (both 0.7), dry only at
// 0 %, wet only at 100 %.
struct MixGains
{
    double wet;
    double dry;

    static MixGains forWetAmount(double amount)
    {
        if (amount <= 0.5)
            return {1.4 * amount, 1.0 - 0.6 * amount};
        return {0.6 * amount + 0.4, 1.4 - 1.4 * amount};
    }
};

} // namespace ZarnikCore
