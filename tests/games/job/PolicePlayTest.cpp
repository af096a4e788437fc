// The program itself, headless: the bot plays the police search twice in a row in each language,
// opened directly and from the splash with the police edition's package identifier.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlayThrough.h"
#include "ProgramRun.h"
#include "TempAssets.h"

namespace lw::app {
namespace {

using lw::testing::ProgramRun;
using lw::testing::runProgram;

void expectTwoFullPlays(const ProgramRun& r, const std::string& lang) {
    EXPECT_EQ(r.exitCode, 0) << lang;
    const std::string folder = lang == "ko" ? "Game/Job/JobPolice" : "Game/Job_En/JobPolice";
    const lw::testing::PlayThroughs p = lw::testing::playThroughs(r, folder, 8);
    EXPECT_EQ(p.cards, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7})) << lang;
    EXPECT_EQ(p.fullEndings, 2) << lang;
    EXPECT_TRUE(p.usedFolder) << lang << ": the templates of " << folder;
}

TEST(PolicePlay, OpenedDirectlyTwiceInBothLanguages) {
    for (std::string lang : {"ko", "en"}) {
        lw::testing::TempDir dir;
        expectTwoFullPlays(runProgram(dir, "--game JobPolice --autoplay 2 --seed 3 --lang " + lang),
                           lang);
    }
}

TEST(PolicePlay, FromTheSplashWithThePoliceEditionTwiceInBothLanguages) {
    for (std::string lang : {"ko", "en"}) {
        lw::testing::TempDir dir;
        ProgramRun r = runProgram(dir, std::string("--package ") + LW_TEST_EDITION_1 +
                                           " --autoplay 2 --seed 4 --lang " + lang);
        expectTwoFullPlays(r, lang);
        EXPECT_TRUE(lw::testing::botDid(r, "menu")) << lang << ": the bot came through the menu";
    }
}

}  // namespace
}  // namespace lw::app
