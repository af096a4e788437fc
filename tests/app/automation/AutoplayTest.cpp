// The program itself, headless: --game opens a game directly and --autoplay plays it.
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <nlohmann/json.hpp>

#include "ProgramRun.h"
#include "TempAssets.h"

namespace lw::app {
namespace {

using lw::testing::ProgramRun;
using lw::testing::runProgram;

// Two games of four cards each give 8 card events and 2 endings per language.
TEST(Autoplay, DefaultPlaysTwiceInARowInBothLanguages) {
    for (const char* lang : {"ko", "en"}) {
        lw::testing::TempDir dir;
        ProgramRun r =
            runProgram(dir, std::string("--game Default --autoplay 2 --seed 1 --lang ") + lang);
        EXPECT_EQ(r.exitCode, 0) << lang;
        EXPECT_EQ(r.count("card"), 8u) << lang;
        EXPECT_EQ(r.count("ending"), 2u) << lang;
        size_t fullEndings = 0;
        std::string narration;
        // The closing slash matters: without it "Game/Default" would also match paths in
        // "Game/Default_En/".
        const std::string folder = std::string(lang) == "ko" ? "Game/Default/" : "Game/Default_En/";
        bool loadedFolder = false;
        for (const auto& e : r.events) {
            if (e["kind"] == "autoplay" && e["action"] == "ending" && e["cards"] == 4)
                ++fullEndings;
            if (e["kind"] == "log" &&
                e["text"].get<std::string>().find(folder) != std::string::npos)
                loadedFolder = true;
            // Only the first matching narration clip is kept. The clip must start with the folder,
            // while a log text may hold it anywhere.
            if (e["kind"] == "sound" && narration.empty()) {
                const std::string clip = e["clip"].get<std::string>();
                // The narration comes from the language's own folder.
                if (clip.find(folder) == 0 && clip.find("op_narr") != std::string::npos)
                    narration = clip;
            }
        }
        EXPECT_EQ(fullEndings, 2u) << lang;
        EXPECT_FALSE(narration.empty()) << lang;
        EXPECT_TRUE(loadedFolder) << "the templates of the language's folder: " << folder;
    }
}

// Each run has its own folder, so the second cannot read what the first stored. The whole event
// lists are compared, so anything in an event that varies between runs, such as a wall clock time,
// would break this.
TEST(Autoplay, SameSeedSameEventLog) {
    lw::testing::TempDir a, b;
    ProgramRun ra = runProgram(a, "--game Default --autoplay --seed 3 --lang en");
    ProgramRun rb = runProgram(b, "--game Default --autoplay --seed 3 --lang en");
    ASSERT_EQ(ra.exitCode, 0);
    EXPECT_EQ(ra.events, rb.events);
}

// The exit code tells the cases apart: 1 when the bot runs out of time, 2 for a game that does not
// exist, 3 when the time limit ends a run without the bot.
TEST(Autoplay, TooLittleTimeFailsAndUnknownGamesAreUsageErrors) {
    lw::testing::TempDir dir;
    EXPECT_EQ(runProgram(dir, "--game Default --autoplay --max-seconds 8").exitCode, 1);
    EXPECT_EQ(runProgram(dir, "--game NoSuchGame").exitCode, 2);
    EXPECT_EQ(runProgram(dir, "--game Default --max-seconds 2").exitCode, 3)
        << "without the bot the time limit keeps its own exit code";
}

}  // namespace
}  // namespace lw::app
