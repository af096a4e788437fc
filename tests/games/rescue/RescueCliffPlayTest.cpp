// The program itself, headless: the bot plays the cliff rescue twice in a row in each language,
// opened directly and through the splash, the consent and the menu's start button.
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
        lang == "ko" ? "Game/Rescue/RescueCliff" : "Game/Rescue_En/RescueCliff";
    const lw::testing::PlayThroughs p = lw::testing::playThroughs(r, folder, 5);
    EXPECT_EQ(p.cards, (std::vector<int>{0, 1, 2, 3, 4, 0, 1, 2, 3, 4})) << lang;
    EXPECT_EQ(p.fullEndings, 2) << lang;
    EXPECT_TRUE(p.usedFolder) << lang << ": the templates of " << folder;
}

TEST(RescueCliffPlay, OpenedDirectlyTwiceInBothLanguages) {
    for (std::string lang : {"ko", "en"}) {
        lw::testing::TempDir dir;
        expectTwoFullPlays(
            runProgram(dir, "--game RescueCliff --autoplay 2 --seed 1 --lang " + lang), lang);
    }
}

TEST(RescueCliffPlay, ThroughTheMenuTwiceInBothLanguages) {
    for (std::string lang : {"ko", "en"}) {
        lw::testing::TempDir dir;
        ProgramRun r = runProgram(dir, "--autoplay 2 --seed 2 --lang " + lang);
        expectTwoFullPlays(r, lang);
        bool consent = false, menu = false;
        for (const auto& e : r.events) {
            consent |= e["kind"] == "autoplay" && e["action"] == "consent";
            menu |= e["kind"] == "autoplay" && e["action"] == "menu";
        }
        EXPECT_TRUE(consent && menu) << lang << ": the bot came through the consent and the menu";
    }
}

}  // namespace
}  // namespace lw::app
