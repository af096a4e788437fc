/*
 * Records a made-up session of 25 frames to a file, loads that file as a scenario script and
 * compares the two. SessionRecorder is opened with the starting state, given each frame's time,
 * screen size and input, and then finished. The reading side rebuilds the same lists from the
 * script's commands, so a change to the written format has to be matched in ScenarioScript. A
 * second test checks that opening an unusable path fails with a reason.
 */
#include "app/automation/SessionRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempAssets.h"
#include "app/automation/ScenarioScript.h"
#include "engine/testing/HeadlessRunner.h"

namespace lw::app {
namespace {

using K = InputEvent::Kind;
using Op = ScriptCommand::Op;

// What a recording says happened before one frame: its input and its screen.
struct Before {
    // Index of the frame the event comes before, which is also the number of frame times already
    // played at that point.
    size_t frame;
    std::string what;
    bool operator==(const Before&) const = default;
};

// Gives an event as text, so that a failed comparison can be read. The names are indexed by the
// value of Kind and must stay in the order of that enum.
std::string describe(const InputEvent& e) {
    const char* kinds[] = {"down", "move", "up", "back", "quit"};
    return std::string(kinds[static_cast<int>(e.kind)]) + " " + std::to_string(e.position.x) + " " +
           std::to_string(e.position.y) + " " + std::to_string(e.pointerId);
}

TEST(SessionRecorder, WritesAScriptThatReadsBackAsTheSession) {
    HeadlessRunner run;  // the comments carry the engine's frame and time
    lw::testing::TempDir dir;
    SessionRecorder::Setup setup;
    setup.seed = 5;
    setup.systemLang = "ko";
    setup.package = "com.example.app";
    setup.game = "Default";
    setup.infoServer = "http://127.0.0.1:2021";
    setup.screenWidth = 922;
    setup.screenHeight = 553;
    setup.prefs = {
        {"is_korean", 1}, {"volume", 0.5}, {"note", "say \"hi\" \\ 안녕\n# not a comment"}};
    const std::string file = (dir.path() / "rec.txt").string();
    SessionRecorder rec;
    std::string why;
    ASSERT_TRUE(rec.open(file, setup, &why)) << why;

    std::vector<float> times;
    std::vector<Before> before;
    int width = 922, height = 553;
    for (size_t i = 0; i < 25; ++i) {
        // Every frame gets its own time, 0.016 for frame 0 and 0.0161237 for frame 1, so a lost,
        // repeated or swapped frame shows up in the comparison.
        const float dt = 0.016f + static_cast<float>(i) * 0.0001237f;
        std::vector<InputEvent> input;
        if (i == 3) input.push_back({K::PointerDown, 0, {100.25f, 200.5f}});
        if (i == 4) input.push_back({K::PointerMove, 1, {101.125f, 199.0f}});
        if (i == 5) {
            input.push_back({K::PointerUp, 0, {102, 198}});
            input.push_back({K::Back, 0, {}});
            input.push_back({K::Quit, 0, {}});  // the end of a session, not input
        }
        // A new size is listed before the input of the same frame, and the script has to place its
        // screen line before that frame's time.
        if (i == 12) {
            width = 1280;
            height = 720;
            before.push_back({i, "screen 1280x720"});
        }
        for (const InputEvent& e : input) {
            // Quit is passed to the recorder but not expected back as an input line.
            if (e.kind != K::Quit) before.push_back({i, describe(e)});
        }
        times.push_back(dt);
        run.step();
        rec.frame(dt, width, height, input);
    }
    // True says that the app ended by itself, which is why the script's last command is expected
    // to be expect-exit.
    rec.finish(true);

    auto script = ScenarioScript::load(file, why);
    ASSERT_TRUE(script) << why;
    ASSERT_TRUE(script->replay);
    const ReplaySetup& r = *script->replay;
    EXPECT_EQ(r.seed, 5u);
    EXPECT_EQ(r.lang, "") << "the session had no --lang";
    EXPECT_EQ(r.systemLang, "ko");
    EXPECT_EQ(r.package, "com.example.app");
    EXPECT_EQ(r.game, "Default");
    EXPECT_EQ(r.screenWidth, 922);
    EXPECT_EQ(r.screenHeight, 553);
    ASSERT_TRUE(r.prefs);
    // The stored note holds quotes, a backslash, Korean text, a line break and a # sign, so this
    // checks that both layers of escaping undo each other and that the # starts no comment.
    EXPECT_EQ(*r.prefs, setup.prefs);

    std::vector<float> readTimes;
    std::vector<Before> readBefore;
    for (const ScriptCommand& c : script->commands) {
        if (c.op == Op::Frames) {
            EXPECT_LE(c.frameTimes.size(), size_t{SessionRecorder::kFramesPerLine});
            // Joining the lines makes the size of readTimes the number of frames so far. The press
            // of frame 3 gets index 3 only if the recorder wrote the times of frames 0, 1 and 2
            // before it, even though that line was not yet full.
            readTimes.insert(readTimes.end(), c.frameTimes.begin(), c.frameTimes.end());
        } else if (c.op == Op::Input) {
            readBefore.push_back({readTimes.size(), describe(c.input)});
        } else if (c.op == Op::Screen) {
            readBefore.push_back({readTimes.size(), "screen " + std::to_string(c.width) + "x" +
                                                        std::to_string(c.height)});
        }
    }
    EXPECT_EQ(readTimes, times) << "every frame's time, to the last bit";
    EXPECT_EQ(readBefore, before);
    ASSERT_FALSE(script->commands.empty());
    EXPECT_EQ(script->commands.back().op, Op::ExpectExit) << "the app ended itself";
}

TEST(SessionRecorder, AFileThatCannotBeWrittenIsRefusedWithTheReason) {
    lw::testing::TempDir dir;
    SessionRecorder rec;
    std::string why;
    // The path is the temporary folder itself, which exists but cannot be opened as a file to
    // write.
    EXPECT_FALSE(rec.open(dir.path().string(), {}, &why));
    EXPECT_NE(why.find("folder"), std::string::npos) << why;
}

}  // namespace
}  // namespace lw::app
