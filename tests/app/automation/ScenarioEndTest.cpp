// The program itself, headless: a script cannot end silently when the app ends before it does.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "ProgramRun.h"
#include "TempAssets.h"

namespace lw::app {
namespace {

using lw::testing::ProgramRun;
using lw::testing::runProgram;
using lw::testing::TempDir;

// The second start's menu with no server to answer, then "Yes" on the quit dialog.
constexpr const char* kQuitFromTheMenu = R"(wait-scene MainScene 10
wait-active @Canvas/Panel/start_btn 5
key back
wait 0.5
tap @**/left_btn
)";

// A file that cannot be opened reads as an empty string, so the search for a message then fails
// with nothing to show.
std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ScenarioEnd, TheAppQuittingOrTheTimeLimitWithLinesLeftFailsNamingTheLine) {
    struct Case {
        const char* script;
        const char* options;
        int exitCode;
        const char* message;
    };
    // An empty message is found in any output, so the passing case checks only its exit code.
    const Case cases[] = {
        {"wait 1\nexpect-scene MainScene\n", "", 1,
         "s.txt:6: wait 1: not run: the app quit (exit code 0)"},
        {"expect-exit 0\n", "", 0, ""},
        {"expect-exit 2\n", "", 1, "s.txt:6: expect-exit 2: the app quit (exit code 0)"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("data/prefs.json", R"({"is_korean": 0, "isCheckPrivacy": 1})");
        const auto script = dir.write("s.txt", std::string(kQuitFromTheMenu) + c.script);
        ProgramRun r = runProgram(dir, "--lang en --info-server http://127.0.0.1:1 --script " +
                                           script.string() + " " + c.options);
        const std::string out = readAll(dir.path() / "out.txt");
        EXPECT_EQ(r.exitCode, c.exitCode) << c.script << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.script << out;
    }
}

// The limit of 2 s falls inside "wait 5", which starts at about 0.5 s. Because lines are left, the
// run ends with 1 instead of the limit's own 3.
TEST(ScenarioEnd, TheTimeLimitWithLinesLeftFailsNamingTheLineOrIsExpected) {
    TempDir dir;
    auto script = dir.write("s.txt", "wait 0.5\nwait 5\nexpect-scene GameScene\n");
    ProgramRun r = runProgram(dir, "--game Default --max-seconds 2 --script " + script.string());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(
        readAll(dir.path() / "out.txt")
            .find("s.txt:2: wait 5: not run: the time limit of 2 s was reached (exit code 3)"),
        std::string::npos)
        << readAll(dir.path() / "out.txt");

    // Here the script expects code 3 and waits up to 30 s for it, so reaching the limit at 2 s
    // counts as success and the program returns 0.
    script = dir.write("s.txt", "wait 0.5\nexpect-exit 3 30\n");
    EXPECT_EQ(
        runProgram(dir, "--game Default --max-seconds 2 --script " + script.string()).exitCode, 0);
}

}  // namespace
}  // namespace lw::app
