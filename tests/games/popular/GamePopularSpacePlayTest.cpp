// The program itself, headless: the bot flies the space game twice in a row in each language,
// opened directly and from the splash with the space edition's package identifier: ten different
// letters a flight, both ships.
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

void expectTwoFlights(const ProgramRun& r, const std::string& lang) {
    EXPECT_EQ(r.exitCode, 0) << lang;
    const std::string folder =
        lang == "ko" ? "Game/Popular/PopularSpace" : "Game/Popular_En/PopularSpace";
    const lw::testing::PlayThroughs p = lw::testing::playThroughs(r, folder, 10);
    ASSERT_EQ(p.cards.size(), 20u) << lang;
    for (int play = 0; play < 2; ++play) {
        const auto from = p.cards.begin() + play * 10;
        EXPECT_EQ(std::set<int>(from, from + 10).size(), 10u)
            << lang << ": ten different letters in flight " << play + 1;
    }
    EXPECT_EQ(p.fullEndings, 2) << lang;
    EXPECT_TRUE(p.usedFolder) << lang << ": the templates of " << folder;
    std::set<std::string> ships;
    for (const auto& e : r.events) {
        if (e["kind"] != "log") continue;
        const std::string t = e["text"];
        if (t.starts_with("GamePopularSpace: ship ")) ships.insert(t.substr(23));
    }
    EXPECT_EQ(ships, (std::set<std::string>{"corra", "tarvo"})) << lang;
}

TEST(GamePopularSpacePlay, OpenedDirectlyTwiceInBothLanguages) {
    for (std::string lang : {"ko", "en"}) {
        lw::testing::TempDir dir;
        expectTwoFlights(
            runProgram(dir, "--game PopularSpace --autoplay 2 --seed 5 --lang " + lang), lang);
    }
}

TEST(GamePopularSpacePlay, FromTheSplashOfTheSpaceEditionTwiceInBothLanguages) {
    for (std::string lang : {"ko", "en"}) {
        lw::testing::TempDir dir;
        expectTwoFlights(runProgram(dir, std::string("--package ") + LW_TEST_EDITION_21 +
                                             " --autoplay 2 --seed 6 --lang " + lang),
                         lang);
    }
}

}  // namespace
}  // namespace lw::app
