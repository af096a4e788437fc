/*
 * Runs scenario scripts inside the test process, frame by frame, against two small scenes. A
 * script's text is parsed and handed to a runner; before each frame the runner carries out the
 * lines that are due, and then the engine steps. The order is fixed: beforeFrame, then the
 * runner's frame time if it has one, then the step. When the app ends early, appEnded settles the
 * outcome instead. Results are read from the status, from the failure text with its line number,
 * and from components that watch the input.
 */
#include <gtest/gtest.h>

#include <fstream>
#include "TempAssets.h"
#include "app/automation/ScenarioRunner.h"
#include "app/events/EventLog.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/testing/HeadlessRunner.h"

namespace lw::app {
namespace {

// The runner is declared last, so it is destroyed before the log and the engine it works with.
class ScenarioRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets.add("Scenes/One.json", R"({"children": [{"name": "Canvas", "children": [
            {"name": "Button", "transform": {"position": [-312, -107, 0]}},
            {"name": "Hidden", "active": false}]}]})");
        assets.add("Scenes/Two.json", R"({"children": [{"name": "Board"}]})");
        Prefs::get().open(data.path() / "prefs.json");
        // The log is attached before the first scene loads, so that events from that load onwards
        // can reach it.
        log.attachEngine();
        run.engine().scenes().loadScene("One");
    }

    /// Runs `text` to its end; returns the final status.
    ScenarioRunner::Status play(const std::string& text, int maxFrames = 2000) {
        std::string error;
        auto script = ScenarioScript::parse(text, "s.txt", error);
        EXPECT_TRUE(script) << error;
        runner =
            std::make_unique<ScenarioRunner>(std::move(*script), "s.txt", log, ScenarioHooks{});
        // A finished script returns before another step, so no extra frame runs after its last
        // line. If maxFrames runs out, the status is still Running, which matches neither outcome
        // the tests expect.
        for (int i = 0; i < maxFrames; ++i) {
            auto st = runner->beforeFrame();
            if (st != ScenarioRunner::Status::Running) return st;
            // Only recorded frames bring their own time; other lines fall back to 0.1 s, which
            // also undoes a time set by an earlier script.
            run.setFrameTime(runner->frameTime().value_or(kFrameTime));
            run.step();
        }
        return runner->status();
    }

    static constexpr float kFrameTime = 0.1f;
    HeadlessRunner run{kFrameTime};
    lw::testing::TempAssets assets;
    lw::testing::TempDir data;
    EventLog log;
    std::unique_ptr<ScenarioRunner> runner;
};

TEST_F(ScenarioRunnerTest, ExpectationsPassAndFailWithTheLine) {
    EXPECT_EQ(
        play("expect-scene One\nexpect-active @Canvas/Button\nexpect-inactive @Canvas/Hidden\n"
             "expect-missing @Nope\nexpect-active @**/Button\n"),
        ScenarioRunner::Status::Passed);
    EXPECT_EQ(play("expect-scene One\n\nexpect-scene Two\n"), ScenarioRunner::Status::Failed);
    EXPECT_EQ(runner->failure(), "s.txt:3: expect-scene Two: the active scene is \"One\"");
}

TEST_F(ScenarioRunnerTest, WaitsCountUnscaledTimeAndTimeOut) {
    // With a time scale of 0 the scaled time stands still, so a wait that used it would never end.
    // In unscaled time, 1 s takes 10 frames of 0.1 s.
    Time::setTimeScale(0);
    uint64_t before = Time::frameCount();
    EXPECT_EQ(play("wait 1\n"), ScenarioRunner::Status::Passed);
    EXPECT_EQ(Time::frameCount() - before, 10u) << "1 s at 0.1 s a frame, while paused";
    // The time scale is global and has to be 1 again for the rest of the test.
    Time::setTimeScale(1);

    EXPECT_EQ(play("wait-scene Two 0.5\n"), ScenarioRunner::Status::Failed);
    EXPECT_NE(runner->failure().find("timed out"), std::string::npos);

    run.engine().scenes().loadSceneAsync("Two");
    EXPECT_EQ(play("wait-scene Two\nexpect-event scene name=Two\n"),
              ScenarioRunner::Status::Passed);
}

TEST_F(ScenarioRunnerTest, TapPressesThenReleasesOnTheNextFrame) {
    // Notes the frame number of each press and release as a component sees them in its update.
    struct Watch : Component {
        std::vector<std::pair<uint64_t, std::string>> seen;
        void update() override {
            for (auto& p : Input::get().pointers()) {
                if (p.pressed) seen.push_back({Time::frameCount(), "down"});
                if (p.released) seen.push_back({Time::frameCount(), "up"});
            }
        }
    };
    auto* w = run.find("Canvas")->addComponent<Watch>();
    run.step();
    EXPECT_EQ(play("tap @Canvas/Button\nwait 0.2\n"), ScenarioRunner::Status::Passed);
    ASSERT_EQ(w->seen.size(), 2u);
    // The release must come exactly one frame after the press; in the same frame, a component
    // would see both at once.
    EXPECT_EQ(w->seen[1].first, w->seen[0].first + 1);
    // The button sits at world (-312, -107): design (200, 200), screen (200, 414) on a 1024 x 614
    // screen.
    EXPECT_EQ(Input::get().lastPosition(), Vec2(200, 414));
}

// The app ends (quits, hits the time limit) after some frames of a script: the outcome.
TEST_F(ScenarioRunnerTest, AnEndWithLinesLeftFailsNamingTheFirstLineNotRunUnlessExpected) {
    using Status = ScenarioRunner::Status;
    // The failure is only a part to look for in the runner's message, and an empty one matches
    // anything. The code is the exit code the app is said to end with.
    struct Case {
        const char* script;
        int frames;  // before the end
        int code;
        Status outcome;
        const char* failure;
    };
    const Case cases[] = {
        {"wait 1\nexpect-scene One\n", 2, 0, Status::Failed,
         "s.txt:1: wait 1: not run: the end (exit code 0)"},
        {"expect-scene One\nwait 0.1\n\nkey back\n", 1, 0, Status::Failed,
         "s.txt:4: key back: not run: the end (exit code 0)"},
        // The release of a tap went out in the frame that ended the app: the tap is done.
        {"tap @Canvas/Button\nexpect-exit 0\n", 2, 0, Status::Passed, ""},
        {"tap @Canvas/Button\nwait 1\n", 2, 0, Status::Failed, "s.txt:2: wait 1: not run"},
        {"tap @Canvas/Button\nwait 1\n", 1, 0, Status::Failed, "s.txt:1: tap @Canvas/Button"},
        {"expect-exit 3\n", 1, 3, Status::Passed, ""},
        {"expect-exit 0\n", 1, 3, Status::Failed, "s.txt:1: expect-exit 0: the end (exit code 3)"},
        {"wait 0.2\n", 5, 0, Status::Passed, ""},
        // A recording whose app quit itself after the last recorded frame.
        {"frames 0.1 0.1\nexpect-exit 0\n", 2, 0, Status::Passed, ""},
        {"frames 0.1 0.1\n", 1, 0, Status::Failed, "s.txt:1: frames 0.1 0.1: not run"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto script = ScenarioScript::parse(c.script, "s.txt", error);
        ASSERT_TRUE(script) << error;
        runner =
            std::make_unique<ScenarioRunner>(std::move(*script), "s.txt", log, ScenarioHooks{});
        // Stops at the given number of frames or as soon as the script is over: "wait 0.2" passes
        // after two frames although five are allowed. The runner's frame time is not applied here,
        // so each step is the fixture's 0.1 s.
        for (int i = 0; i < c.frames && runner->beforeFrame() == Status::Running; ++i)
            run.step();
        EXPECT_EQ(runner->appEnded(c.code, "the end"), c.outcome) << c.script;
        EXPECT_NE(runner->failure().find(c.failure), std::string::npos)
            << c.script << " -> " << runner->failure();
        // A second call with another reason must not change an outcome that is already settled.
        EXPECT_EQ(runner->appEnded(c.code, "again"), c.outcome) << "the outcome stays";
    }
}

// A recording's frames run with their own times, and its input lands on the frame after its line.
TEST_F(ScenarioRunnerTest, RecordedFramesKeepTheirTimesAndInputItsFrame) {
    struct Watch : Component {
        std::vector<std::string> seen;  // per frame: its time and what the pointer did
        void update() override {
            // Three characters are enough: 0.1 is printed as "0.100000" and cut to "0.1".
            std::string what = std::to_string(Time::unscaledDeltaTime()).substr(0, 3);
            for (auto& p : Input::get().pointers()) {
                if (p.pressed) what += " down " + std::to_string(static_cast<int>(p.position.x));
                if (p.released) what += " up";
            }
            if (Input::get().backReleased()) what += " back";
            seen.push_back(what);
        }
    };
    auto* w = run.find("Canvas")->addComponent<Watch>();
    std::vector<Vec2> screens;
    std::string error;
    auto script = ScenarioScript::parse(
        "frames 0.1 0.2\ninput down 40 20\nframes 0.3\ninput up 40 20\ninput back\n"
        "screen 800 600\nframes 0.2 0.1\n",
        "r.txt", error);
    ASSERT_TRUE(script) << error;
    ScenarioHooks hooks;
    // The hook writes to a local of this test, while the runner lives on in the fixture, so the
    // runner must not be driven after the test body returns.
    hooks.setScreen = [&](int width, int height) {
        screens.push_back({static_cast<float>(width), static_cast<float>(height)});
    };
    runner = std::make_unique<ScenarioRunner>(std::move(*script), "r.txt", log, hooks);
    while (runner->beforeFrame() == ScenarioRunner::Status::Running) {
        // While recorded frames are playing, each one must supply its time; the expected list
        // depends on it. The press after the first two frames shows up in the 0.3 s frame, and the
        // release and the back key share the following 0.2 s frame.
        ASSERT_TRUE(runner->frameTime());
        run.setFrameTime(*runner->frameTime());
        run.step();
    }
    EXPECT_EQ(runner->status(), ScenarioRunner::Status::Passed);
    EXPECT_EQ(w->seen,
              (std::vector<std::string>{"0.1", "0.2", "0.3 down 40", "0.2 up back", "0.1"}));
    EXPECT_EQ(screens, (std::vector<Vec2>{{800, 600}}));
}

// The second number is a timeout in seconds. Nothing ends the app here, so the line gives up after
// 0.5 s.
TEST_F(ScenarioRunnerTest, ExpectExitTimesOutWhileTheAppRuns) {
    EXPECT_EQ(play("expect-exit 0 0.5\n"), ScenarioRunner::Status::Failed);
    EXPECT_EQ(runner->failure(), "s.txt:1: expect-exit 0 0.5: timed out; the app is still running");
}

TEST_F(ScenarioRunnerTest, LogEventsAndPrefs) {
    // The line is logged before the script starts, so expect-log, wait-log and expect-event all
    // have to find events from the past. text~=setGame also matches the longer "setGame()".
    Log::debug("setGame()");
    Prefs::get().setInt("is_korean", 1);
    EXPECT_EQ(play("expect-log setGame\nwait-log setGame 1\nexpect-pref is_korean "
                   "1\nexpect-no-pref isCheckPrivacy\n"
                   "expect-event log text~=setGame\nexpect-no-event log text=nothing\n"),
              ScenarioRunner::Status::Passed);
    // The same stored 1 now meets an expected 0, and the failure must state the value that was
    // found.
    EXPECT_EQ(play("expect-pref is_korean 0\n"), ScenarioRunner::Status::Failed);
    EXPECT_NE(runner->failure().find("the stored value is 1"), std::string::npos);
}

// The child at index 1 is the inactive "Hidden", so the dump has to include inactive objects and
// keep the order of the scene file.
TEST_F(ScenarioRunnerTest, DumpWritesTheTree) {
    auto file = data.path() / "tree.json";
    EXPECT_EQ(play("dump " + file.string() + "\n"), ScenarioRunner::Status::Passed);
    std::ifstream in(file);
    auto j = nlohmann::json::parse(in);
    EXPECT_EQ(j["scene"], "One");
    EXPECT_EQ(j["roots"][0]["name"], "Canvas");
    EXPECT_EQ(j["roots"][0]["children"][1]["active"], false);
}

}  // namespace
}  // namespace lw::app
