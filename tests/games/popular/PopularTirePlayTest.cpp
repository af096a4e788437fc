// The program itself, headless: the bot plays the tug of war twice in a row in each language,
// opened directly and through the splash of its edition; each play-through beats eight different
// challengers, and the two play-throughs take the two hero groups.
#include <set>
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
    const std::string folder =
        lang == "ko" ? "Game/Popular/PopularTire" : "Game/Popular_En/PopularTire";
    const lw::testing::PlayThroughs p = lw::testing::playThroughs(r, folder, 8);
    ASSERT_EQ(p.cards.size(), 16u) << lang;
    for (size_t play = 0; play < 2; ++play) {
        std::set<int> seen;
        for (size_t i = play * 8; i < play * 8 + 8; ++i) {
            EXPECT_GE(p.cards[i], 0) << lang;
            EXPECT_LE(p.cards[i], 9) << lang;
            seen.insert(p.cards[i]);
        }
        EXPECT_EQ(seen.size(), 8u) << lang << ": eight different challengers in play " << play;
    }
    EXPECT_EQ(p.fullEndings, 2) << lang;
    EXPECT_TRUE(p.usedFolder) << lang << ": the templates of " << folder;
    // Each play-through has a hero group's two heroes, one a stage; the groups take turns.
    for (const char* hero : {"tarvo", "corra", "dunmo", "skeen"}) {
        bool cheered = false;
        for (const auto& e : r.events) {
            cheered |= e["kind"] == "sound" &&
                       e["clip"].get<std::string>().find(std::string("snd_") + hero + "_excited") !=
                           std::string::npos;
        }
        EXPECT_TRUE(cheered) << lang << ": " << hero << " played";
    }
}

TEST(PopularTirePlay, OpenedDirectlyTwiceInBothLanguages) {
    for (std::string lang : {"ko", "en"}) {
        lw::testing::TempDir dir;
        expectTwoFullPlays(
            runProgram(dir, "--game PopularTire --autoplay 2 --seed 1 --lang " + lang), lang);
    }
}

TEST(PopularTirePlay, ThroughItsEditionsSplashTwiceInBothLanguages) {
    for (std::string lang : {"ko", "en"}) {
        lw::testing::TempDir dir;
        ProgramRun r = runProgram(dir, std::string("--package ") + LW_TEST_EDITION_20 +
                                           " --autoplay 2 --seed 3 --lang " + lang);
        expectTwoFullPlays(r, lang);
        EXPECT_TRUE(lw::testing::botDid(r, "menu")) << lang << ": the bot came through the menu";
    }
}

}  // namespace
}  // namespace lw::app
