// The program itself, headless: the bot plays the repair workshop twice in a row in each
// language, opened directly and as the repair edition does, through the splash, the consent and
// the menu's start button.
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

constexpr int kSlots = 6;

void expectTwoFullPlays(const ProgramRun& r, const std::string& lang) {
    EXPECT_EQ(r.exitCode, 0) << lang;
    const std::string folder =
        lang == "ko" ? "Game/Repair/RepairTarvo" : "Game/Repair_En/RepairTarvo";
    const lw::testing::PlayThroughs p = lw::testing::playThroughs(r, folder, kSlots);
    EXPECT_EQ(p.cards, (std::vector<int>{0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5})) << lang;
    EXPECT_EQ(p.fullEndings, 2) << lang;
    EXPECT_TRUE(p.usedFolder) << lang << ": the templates of " << folder;
    // The steps load their voices from the language's folder.
    const std::string voices = lang == "ko" ? "Game/Repair/Common/" : "Game/Repair_En/Common/";
    size_t stepVoices = 0;
    for (const auto& e : r.events) {
        if (e["kind"] == "sound" && e["clip"].get<std::string>().find(voices) == 0) ++stepVoices;
    }
    EXPECT_GT(stepVoices, 0u) << lang;
}

TEST(RepairTarvoPlay, OpenedDirectlyTwiceInBothLanguages) {
    for (std::string lang : {"ko", "en"}) {
        lw::testing::TempDir dir;
        expectTwoFullPlays(
            runProgram(dir, "--game RepairTarvo --autoplay 2 --seed 3 --lang " + lang), lang);
    }
}

TEST(RepairTarvoPlay, AsTheRepairEditionThroughTheMenuTwiceInBothLanguages) {
    for (std::string lang : {"ko", "en"}) {
        lw::testing::TempDir dir;
        ProgramRun r = runProgram(dir, std::string("--package ") + LW_TEST_EDITION_2 +
                                           " --autoplay 2 --seed 4 --lang " + lang);
        expectTwoFullPlays(r, lang);
        EXPECT_TRUE(lw::testing::botDid(r, "menu")) << lang << ": the bot came through the menu";
    }
}

}  // namespace
}  // namespace lw::app
