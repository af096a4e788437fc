// The program itself, headless: the bot plays the concrete, well and brake rescues twice in a row
// in each language; the concrete rescue also from the splash of its own edition.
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

void expectTwoFullPlays(const ProgramRun& r, const std::string& game, const std::string& lang) {
    EXPECT_EQ(r.exitCode, 0) << game << " " << lang;
    const std::string folder = (lang == "ko" ? "Game/Rescue/" : "Game/Rescue_En/") + game;
    const lw::testing::PlayThroughs p = lw::testing::playThroughs(r, folder, 5);
    EXPECT_EQ(p.cards, (std::vector<int>{0, 1, 2, 3, 4, 0, 1, 2, 3, 4})) << game << " " << lang;
    EXPECT_EQ(p.fullEndings, 2) << game << " " << lang;
    EXPECT_TRUE(p.usedFolder) << game << " " << lang << ": the templates of " << folder;
}

TEST(RescueLinesPlay, EachOpenedDirectlyTwiceInBothLanguages) {
    for (std::string game : {"RescueConcrete", "RescueWell", "RescueBrake"}) {
        for (std::string lang : {"ko", "en"}) {
            lw::testing::TempDir dir;
            expectTwoFullPlays(
                runProgram(dir, "--game " + game + " --autoplay 2 --seed 3 --lang " + lang), game,
                lang);
        }
    }
}

TEST(RescueLinesPlay, TheConcreteEditionPlaysItFromTheSplash) {
    for (std::string lang : {"ko", "en"}) {
        lw::testing::TempDir dir;
        ProgramRun r = runProgram(dir, std::string("--package ") + LW_TEST_EDITION_10 +
                                           " --autoplay 2 --seed 4 --lang " + lang);
        expectTwoFullPlays(r, "RescueConcrete", lang);
        EXPECT_TRUE(lw::testing::botDid(r, "menu")) << lang << ": the bot came through the menu";
    }
}

}  // namespace
}  // namespace lw::app
