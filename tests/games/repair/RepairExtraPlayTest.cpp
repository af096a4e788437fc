// The program itself, headless: the bot plays the repair workbench twice in a row in each
// language, opened with --game as QA does: the tires, the spanner and the spray, cards 0 to 2
// each time, in the language's folders.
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

constexpr int kSlots = 3;

TEST(RepairExtraPlay, OpenedWithGameTwiceInBothLanguages) {
    for (std::string lang : {"ko", "en"}) {
        SCOPED_TRACE(lang);
        lw::testing::TempDir dir;
        const ProgramRun r =
            runProgram(dir, "--game RepairExtra --autoplay 2 --seed 5 --lang " + lang);
        EXPECT_EQ(r.exitCode, 0);
        const std::string folder = lang == "ko" ? "Game/Repair/" : "Game/Repair_En/";
        const lw::testing::PlayThroughs p =
            lw::testing::playThroughs(r, folder + "RepairExtra", kSlots);
        EXPECT_EQ(p.cards, (std::vector<int>{0, 1, 2, 0, 1, 2}));
        EXPECT_EQ(p.fullEndings, 2);
        EXPECT_TRUE(p.usedFolder) << "the templates of " << folder << "RepairExtra";
        // Each step's first narration, from the language's folder, once a play-through.
        for (const char* voice :
             {"Tire/Sound/narr_tire_1", "Wrench/Sound/narr_wrench", "Spray/Sound/narr_spray"}) {
            int n = 0;
            for (const auto& e : r.events)
                n += e["kind"] == "sound" && e["clip"] == folder + "Common/" + voice;
            EXPECT_EQ(n, 2) << voice;
        }
    }
}

}  // namespace
}  // namespace lw::app
