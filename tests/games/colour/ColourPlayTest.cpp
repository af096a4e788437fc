// The program itself, headless: the bot plays the colour game twice in a row in each language;
// each play-through awards cards 0 to 3 in order from its language's folder and fills the four
// slots.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlayThrough.h"
#include "ProgramRun.h"
#include "TempAssets.h"

namespace lw::app {
namespace {

TEST(ColourPlay, TwiceInBothLanguagesWithCardsZeroToThree) {
    for (std::string lang : {"ko", "en"}) {
        lw::testing::TempDir dir;
        lw::testing::ProgramRun r =
            lw::testing::runProgram(dir, "--game ColorRed --autoplay 2 --seed 3 --lang " + lang);
        EXPECT_EQ(r.exitCode, 0) << lang;
        const std::string folder = lang == "ko" ? "Game/Color/ColorRed" : "Game/Color_En/ColorRed";
        const lw::testing::PlayThroughs p = lw::testing::playThroughs(r, folder, 4);
        EXPECT_EQ(p.fullEndings, 2) << lang;
        EXPECT_TRUE(p.usedFolder) << lang << ": the templates of " << folder;
        EXPECT_EQ(p.cards, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3})) << lang;
    }
}

}  // namespace
}  // namespace lw::app
