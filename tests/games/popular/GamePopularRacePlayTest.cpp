// The program itself, headless: the bot races twice in a row in each language, opened directly
// and from the splash with the race edition's package identifier: ten different letters a race,
// both racers.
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

// Runs the whole program with its bot and judges the race by what the run reported: exit code,
// cards, endings, the folder used and the logged racers. Both tests hand the result of
// runProgram() to the same check, one opening the game directly and one coming from the splash,
// each in both languages. Each run must hold two races of ten cards.
void expectTwoRaces(const ProgramRun& r, const std::string& lang) {
    EXPECT_EQ(r.exitCode, 0) << lang;
    const std::string folder =
        lang == "ko" ? "Game/Popular/PopularRace" : "Game/Popular_En/PopularRace";
    const lw::testing::PlayThroughs p = lw::testing::playThroughs(r, folder, 10);
    ASSERT_EQ(p.cards.size(), 20u) << lang;
    for (int play = 0; play < 2; ++play) {
        // The cards of both races come in one list, so race 0 takes places 0 to 9 and race 1
        // places 10 to 19.
        const auto from = p.cards.begin() + play * 10;
        const std::set<int> letters(from, from + 10);
        EXPECT_EQ(letters.size(), 10u) << lang << ": ten different letters in race " << play + 1;
        // A set is sorted, so its two ends bound every letter in it.
        EXPECT_TRUE(*letters.begin() >= 0 && *letters.rbegin() < 26) << lang;
    }
    EXPECT_EQ(p.fullEndings, 2) << lang;
    EXPECT_TRUE(p.usedFolder) << lang << ": the templates of " << folder;
    std::set<std::string> racers;
    for (const auto& e : r.events) {
        if (e["kind"] != "log") continue;
        const std::string t = e["text"];
        // The prefix is 23 characters long, which leaves just the racer's name.
        if (t.starts_with("GamePopularRace: racer ")) racers.insert(t.substr(23));
    }
    // Two races in a row have to show both names, because the racers take turns.
    EXPECT_EQ(racers, (std::set<std::string>{"corra", "tarvo"})) << lang;
}

TEST(GamePopularRacePlay, OpenedDirectlyTwiceInBothLanguages) {
    for (std::string lang : {"ko", "en"}) {
        lw::testing::TempDir dir;
        expectTwoRaces(runProgram(dir, "--game PopularRace --autoplay 2 --seed 3 --lang " + lang),
                       lang);
    }
}

TEST(GamePopularRacePlay, FromTheSplashOfTheRaceEditionTwiceInBothLanguages) {
    for (std::string lang : {"ko", "en"}) {
        lw::testing::TempDir dir;
        expectTwoRaces(runProgram(dir, std::string("--package ") + LW_TEST_EDITION_3 +
                                           " --autoplay 2 --seed 4 --lang " + lang),
                       lang);
    }
}

}  // namespace
}  // namespace lw::app
