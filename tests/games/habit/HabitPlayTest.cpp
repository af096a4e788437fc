// The program itself, headless: the bot plays each habit game twice in a row in each language
// and every play-through ends with all its slots filled by the cards that game awards.
#include <algorithm>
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

/// Runs `game` twice in `lang` and returns the cards, after checking the endings and folders.
std::vector<int> twoPlays(const std::string& game, const std::string& lang, int slots) {
    lw::testing::TempDir dir;
    ProgramRun r = runProgram(dir, "--game " + game + " --autoplay 2 --seed 3 --lang " + lang);
    EXPECT_EQ(r.exitCode, 0) << game << " " << lang;
    const std::string folder = (lang == "ko" ? "Game/Habit/" : "Game/Habit_En/") + game;
    const lw::testing::PlayThroughs p = lw::testing::playThroughs(r, folder, slots);
    EXPECT_EQ(p.fullEndings, 2) << game << " " << lang;
    EXPECT_TRUE(p.usedFolder) << game << " " << lang << ": the templates of " << folder;
    EXPECT_EQ(p.cards.size(), static_cast<size_t>(2 * slots)) << game << " " << lang;
    return p.cards;
}

/// Cars 1 and 2 or 3 and 4 (cards 0 and 1 or 2 and 3), the other pair in the next game.
void expectBothPairs(const std::string& game) {
    for (std::string lang : {"ko", "en"}) {
        std::vector<int> cards = twoPlays(game, lang, 2);
        ASSERT_EQ(cards.size(), 4u) << lang;
        EXPECT_EQ(cards[0] % 2, 0) << lang;
        EXPECT_EQ(cards[1], cards[0] + 1) << lang;
        EXPECT_EQ(cards[2], 2 - cards[0]) << lang;
        EXPECT_EQ(cards[3], cards[2] + 1) << lang;
    }
}

TEST(HabitPlay, FuelTwiceInBothLanguagesWithBothPairsOfCars) {
    expectBothPairs("HabitFuel");
}

TEST(HabitPlay, CarWashTwiceInBothLanguagesWithBothPairsOfCars) {
    expectBothPairs("HabitCarWash");
}

// Each of the six characters once per play-through, in the scenes' shuffled order.
TEST(HabitPlay, SleepTwiceInBothLanguagesWithEveryCharacter) {
    for (std::string lang : {"ko", "en"}) {
        std::vector<int> cards = twoPlays("HabitSleep", lang, 6);
        ASSERT_EQ(cards.size(), 12u) << lang;
        for (int play = 0; play < 2; ++play) {
            std::vector<int> one(cards.begin() + 6 * play, cards.begin() + 6 * play + 6);
            std::sort(one.begin(), one.end());
            EXPECT_EQ(one, (std::vector<int>{0, 1, 2, 3, 4, 5})) << lang << " play " << play;
        }
    }
}

// Cards 0 to 3 in waking order from bedroom 0, 4 to 7 from bedroom 1; the bedrooms take turns.
TEST(HabitPlay, WakeUpTwiceInBothLanguagesInBothBedrooms) {
    for (std::string lang : {"ko", "en"}) {
        std::vector<int> cards = twoPlays("HabitWakeUp", lang, 4);
        ASSERT_EQ(cards.size(), 8u) << lang;
        const int first = cards[0];
        EXPECT_TRUE(first == 0 || first == 4) << lang;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(cards[static_cast<size_t>(i)], first + i) << lang;
            EXPECT_EQ(cards[static_cast<size_t>(4 + i)], 4 - first + i) << lang;
        }
    }
}

}  // namespace
}  // namespace lw::app
