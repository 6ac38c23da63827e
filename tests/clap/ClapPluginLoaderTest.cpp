// SPDX-License-Identifier: GPL-3.0-or-later
// The loader that murmex-render and the test host share, given files that hold no CLAP
// plug-in: it creates nothing and says why. The built .clap itself is loaded by every test of
// the plug-in.
#include "tools/common/ClapPluginLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ClapPluginLoader, CreatesNothingFromWhatIsNoClapPluginAndSaysWhy)
{
    struct Case
    {
        std::string path;
        std::string reason;
    };
    const std::vector<Case> cases{
        {"/no/such/folder/MurmexDelay.clap", "cannot load \"/no/such/folder/MurmexDelay.clap\""},
        {"libm.so.6", "\"libm.so.6\" has no usable clap_entry"}, // a library, but no plug-in
    };
    for (const Case& c : cases)
    {
        ClapPluginLoader loader(c.path);
        const clap_host_t host{};
        EXPECT_EQ(loader.createPlugin(host), nullptr) << c.path;
        EXPECT_EQ(loader.entry(), nullptr) << c.path;
        EXPECT_EQ(loader.factory(), nullptr) << c.path;
        EXPECT_NE(loader.error().find(c.reason), std::string::npos) << loader.error();
    }
}
