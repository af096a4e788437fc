/*
 * Checks the table of game lines as data: each row is unique, can be found by its keys, and has
 * the flags and edition expected for its subject. GameLines::all() gives the rows, and the lookups
 * return pointers into the same table, or null when nothing matches. Util and SplashScene are
 * asked as well where their answers come from a row. Adding a line to the table usually means
 * extending one of the lists here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/GameLines.h"
#include "app/core/SplashScene.h"
#include "app/core/Util.h"

namespace lw::app {
namespace {

TEST(GameLines, EveryRowHasItsOwnSubjectAndNameUnderItsCategory) {
    std::set<int> subjects;
    std::set<std::string> names;
    // Taken by reference, since the lookups below are compared by address: a copy of the row would
    // never be equal.
    for (const GameLine& l : GameLines::all()) {
        EXPECT_TRUE(subjects.insert(l.subject).second) << "subject " << l.subject << " twice";
        EXPECT_TRUE(names.insert(l.gameName).second) << l.gameName << " twice";
        // The name has to begin with its category, as RescueCliff does with Rescue.
        EXPECT_EQ(std::string_view(l.gameName).substr(0, std::string_view(l.category).size()),
                  l.category)
            << l.gameName;
        EXPECT_FALSE(std::string_view(l.openingMusic).empty()) << l.gameName;
        EXPECT_FALSE(std::string_view(l.endingMusic).empty()) << l.gameName;
        EXPECT_EQ(GameLines::bySubject(l.subject), &l);
        EXPECT_EQ(GameLines::byName(l.gameName), &l);
    }
    EXPECT_EQ(GameLines::bySubject(7), nullptr);
    // A category alone is no game name; the lookup takes the whole name and not a prefix.
    EXPECT_EQ(GameLines::byName("Rescue"), nullptr);
}

// The subjects each build setting selects are checked by the start-up's tests.
TEST(GameLines, EditionsAreTestedInTheOrderOfTheirRows) {
    std::vector<int> order;
    for (const GameLine& l : GameLines::all()) {
        // A null package means that the line has no edition of its own.
        if (!l.editionPackage) continue;
        order.push_back(l.subject);
        EXPECT_EQ(GameLines::byEditionPackage(l.editionPackage), &l) << l.gameName;
    }
    // Deliberately not sorted: this is the order of the rows, and moving a row changes it.
    EXPECT_EQ(order, (std::vector<int>{20, 2, 10, 3, 1, 21}));
    EXPECT_EQ(GameLines::byEditionPackage(""), nullptr) << "lines without an edition match nothing";
    // No match gives -1, which cannot be mistaken for subject 0.
    EXPECT_EQ(SplashScene::subjectOfPackage(""), -1);
}

TEST(GameLines, OnlyTheLaterSubjectsDecorateTheMenuAndOnlyTwelveMoves) {
    std::vector<int> characters, moving;
    for (const GameLine& l : GameLines::all()) {
        if (l.menuCharacter) characters.push_back(l.subject);
        if (l.movingMenuBg) moving.push_back(l.subject);
    }
    // The rows are not in order of subject, so the list is sorted before it is compared.
    std::sort(characters.begin(), characters.end());
    EXPECT_EQ(characters, (std::vector<int>{10, 11, 12, 20, 21, 22, 30, 31, 32}));
    EXPECT_EQ(moving, std::vector<int>{12});
}

// This line is reached by its name or subject and not through an edition. It has no music of its
// own to check: both pieces must equal those of RepairOther, so changing one line's music means
// changing the other's.
TEST(GameLines, TheReservedRepairLineHasNoEditionAndNoMenu) {
    const GameLine* l = GameLines::byName("RepairExtra");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->subject, 98);
    EXPECT_STREQ(l->category, "Repair");
    EXPECT_EQ(l->editionPackage, nullptr);
    EXPECT_FALSE(l->menuCharacter);
    EXPECT_FALSE(l->movingMenuBg);
    EXPECT_EQ(Util::gameNameOf(98), "RepairExtra");
    EXPECT_EQ(Util::getNameBGM("RepairExtra", true), Util::getNameBGM("RepairOther", true));
    EXPECT_EQ(Util::getNameBGM("RepairExtra", false), Util::getNameBGM("RepairOther", false));
}

TEST(GameLines, TheTemplateGameIsTheDefaultSubject) {
    // The default subject must have a row, or code that looks it up would get null.
    const GameLine* l = GameLines::bySubject(Util::kDefaultSubject);
    ASSERT_NE(l, nullptr);
    EXPECT_STREQ(l->gameName, "Default");
    EXPECT_STREQ(l->category, "Default");
    EXPECT_EQ(l->editionPackage, nullptr);
}

}  // namespace
}  // namespace lw::app
