// The program itself, headless: the bot plays the fish catch twice in a row in each language;
// each play-through catches ten fish, cards 0 to 9 in order, and the two take the two pairs.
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

TEST(PopularFishPlay, OpenedDirectlyTwiceInBothLanguages) {
    for (std::string lang : {"ko", "en"}) {
        lw::testing::TempDir dir;
        ProgramRun r = runProgram(dir, "--game PopularFish --autoplay 2 --seed 1 --lang " + lang);
        EXPECT_EQ(r.exitCode, 0) << lang;
        const std::string folder =
            lang == "ko" ? "Game/Popular/PopularFish" : "Game/Popular_En/PopularFish";
        const lw::testing::PlayThroughs p = lw::testing::playThroughs(r, folder, 10);
        EXPECT_EQ(p.cards,
                  (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}))
            << lang;
        EXPECT_EQ(p.fullEndings, 2) << lang;
        EXPECT_TRUE(p.usedFolder) << lang << ": the templates of " << folder;
        // Both pairs dive: each hero's call is heard.
        for (const char* hero : {"tarvo", "corra", "dunmo", "skeen"}) {
            bool heard = false;
            for (const auto& e : r.events) {
                heard |= e["kind"] == "sound" &&
                         e["clip"].get<std::string>().find(std::string("snd_") + hero + "_power") !=
                             std::string::npos;
            }
            EXPECT_TRUE(heard) << lang << ": " << hero << " dived";
        }
    }
}

}  // namespace
}  // namespace lw::app
