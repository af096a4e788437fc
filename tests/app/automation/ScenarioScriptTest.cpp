/*
 * Feeds script text and command-line arguments to their parsers and checks the resulting
 * structures or errors. ScenarioScript::parse turns each line into a ScriptCommand that keeps its
 * source line, except for the replay lines, which fill the script's optional replay setup instead.
 * On failure it returns nothing and puts a message in the error string. parseCommandLine takes the
 * arguments as a list and returns the options together with its own error. The tests run no script
 * and start no app, so they pin down the syntax alone.
 */
#include <gtest/gtest.h>

#include "app/automation/CommandLine.h"
#include "app/automation/ScenarioScript.h"

namespace lw::app {
namespace {

using Op = ScriptCommand::Op;

// One line of each command form, checked by its index in the command list. Adding or moving a line
// in the text shifts the later indexes and also the count of 28, so both have to be updated
// together.
TEST(ScenarioScriptTest, ParsesEveryCommand) {
    const char* text = R"(# a comment
wait 1.5
wait-scene MainScene 20
wait-active @Canvas/Panel
wait-log "getResourcePath() === " 3
wait-event sound clip~=splash volume=1 5
wait-text "안녕 친구"
tap 512 307
tap @**/start_btn   # trailing comment
press 10 20
move @Canvas/Star
release
hold 100 100 2
drag 0 0 100 50 0.5
key back
expect-scene GameScene
expect-active @A
expect-inactive @A/B
expect-missing @C
expect-log setGame()
expect-event http url~=/init/ form.lang=ko
expect-no-event sound clip~=fail
expect-text "line one\nline two"
expect-no-text Hello
expect-pref is_korean 1
expect-no-pref isCheckPrivacy
screenshot out/menu.png
dump out/tree.json
quit
)";
    std::string error;
    auto s = ScenarioScript::parse(text, "t.txt", error);
    ASSERT_TRUE(s) << error;
    const auto& c = s->commands;
    ASSERT_EQ(c.size(), 28u);
    EXPECT_EQ(c[0].op, Op::Wait);
    EXPECT_FLOAT_EQ(c[0].seconds, 1.5f);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].text, "MainScene");
    EXPECT_FLOAT_EQ(c[1].timeout, 20);
    // The line gives no timeout, so the default is filled in. The @ only marks a path and is not
    // stored in it.
    EXPECT_FLOAT_EQ(c[2].timeout, ScriptCommand::kDefaultTimeout);
    EXPECT_EQ(c[2].target.path, "Canvas/Panel");
    // Quotes keep the spaces inside, including the one at the end; the bare 3 after the closing
    // quote is the timeout.
    EXPECT_EQ(c[3].text, "getResourcePath() === ");
    EXPECT_FLOAT_EQ(c[3].timeout, 3);
    // The word without an equals sign, 5, is the timeout, while volume=1 stays a match. So
    // "clip~=splash volume=1 5" gives two matches, the first by containing (~=), and a timeout of
    // 5.
    ASSERT_EQ(c[4].matches.size(), 2u);
    EXPECT_TRUE(c[4].matches[0].contains);
    EXPECT_EQ(c[4].matches[0].key, "clip");
    EXPECT_EQ(c[4].matches[1].value, "1");
    EXPECT_FLOAT_EQ(c[4].timeout, 5);
    EXPECT_EQ(c[5].text, "안녕 친구");
    // A target is either a point or a path, and isPath tells which of the two fields to read.
    EXPECT_FALSE(c[6].target.isPath);
    EXPECT_EQ(c[6].target.point, Vec2(512, 307));
    EXPECT_TRUE(c[7].target.isPath);
    // The trailing comment and the spaces before it are not part of the path.
    EXPECT_EQ(c[7].target.path, "**/start_btn");
    EXPECT_EQ(c[11].op, Op::Hold);
    EXPECT_FLOAT_EQ(c[11].seconds, 2);
    EXPECT_EQ(c[12].to, Vec2(100, 50));
    // The dot belongs to the key: form.lang is one name to the parser, not two.
    EXPECT_EQ(c[19].matches[1].key, "form.lang");
    // The backslash and n in the raw string reach the parser as two characters; inside quotes it
    // turns them into one line break.
    EXPECT_EQ(c[21].text, "line one\nline two");
    EXPECT_EQ(c[23].value, "1");
    EXPECT_EQ(c[27].op, Op::Quit);
}

// The code is required and the timeout optional. Comments may follow expect-exit, but another
// command may not, which the syntax error test checks.
TEST(ScenarioScriptTest, ExpectExitTakesACodeAndATimeoutAndEndsTheScript) {
    std::string error;
    auto s = ScenarioScript::parse("tap 1 2\nexpect-exit 3 2.5\n# after it: comments only\n",
                                   "t.txt", error);
    ASSERT_TRUE(s) << error;
    ASSERT_EQ(s->commands.size(), 2u);
    EXPECT_EQ(s->commands[1].op, Op::ExpectExit);
    EXPECT_EQ(s->commands[1].exitCode, 3);
    EXPECT_FLOAT_EQ(s->commands[1].timeout, 2.5f);
    s = ScenarioScript::parse("expect-exit 0\n", "t.txt", error);
    ASSERT_TRUE(s) << error;
    EXPECT_FLOAT_EQ(s->commands[0].timeout, ScriptCommand::kDefaultTimeout);
}

// The two replay lines describe the state to start from and add no command, so nine lines after
// the comment give seven commands. Frames, input and screen lines stay in the order they were
// written, since that order says which frame an input belongs to.
TEST(ScenarioScriptTest, ARecordingCarriesItsSetupFramesInputAndScreen) {
    const char* text = R"(# recorded
replay-setup seed=7 system-lang=ko package=com.example.app screen=922x553 game=Default
replay-prefs "{\"is_korean\":1,\"volume\":0.5,\"name\":\"a \\\"b\\\"\"}"
frames 0.0166 0.017
input down 461.5 276 # frame 3
input move 470 280 2
input up 470 280
input back
screen 1280 720
frames 0.5
)";
    std::string error;
    auto s = ScenarioScript::parse(text, "r.txt", error);
    ASSERT_TRUE(s) << error;
    ASSERT_TRUE(s->replay);
    const ReplaySetup& r = *s->replay;
    EXPECT_EQ(r.seed, 7u);
    // The setup names no lang, and that stays empty apart from system-lang, so a replay can tell a
    // requested language from the system's.
    EXPECT_EQ(r.lang, "");
    EXPECT_EQ(r.systemLang, "ko");
    EXPECT_EQ(r.package, "com.example.app");
    EXPECT_EQ(r.game, "Default");
    EXPECT_EQ(r.screenWidth, 922);
    EXPECT_EQ(r.screenHeight, 553);
    ASSERT_TRUE(r.prefs);
    EXPECT_EQ((*r.prefs)["is_korean"], 1);
    EXPECT_EQ((*r.prefs)["volume"], 0.5);
    // The text is unescaped twice, first as a quoted script word and then as JSON. The three
    // backslashes and quote before b become one backslash and a quote, and then a plain quote.
    EXPECT_EQ((*r.prefs)["name"], "a \"b\"");

    const auto& c = s->commands;
    ASSERT_EQ(c.size(), 7u);
    EXPECT_EQ(c[0].op, Op::Frames);
    // Compared exactly, not nearly: a frame time read from text must be the same float as the
    // literal.
    EXPECT_EQ(c[0].frameTimes, (std::vector<float>{0.0166f, 0.017f}));
    EXPECT_EQ(c[1].input.kind, InputEvent::Kind::PointerDown);
    EXPECT_EQ(c[1].input.position, Vec2(461.5f, 276));
    EXPECT_EQ(c[2].input.kind, InputEvent::Kind::PointerMove);
    // The third number is the pointer.
    EXPECT_EQ(c[2].input.pointerId, 2);
    EXPECT_EQ(c[3].input.kind, InputEvent::Kind::PointerUp);
    EXPECT_EQ(c[4].input.kind, InputEvent::Kind::Back);
    EXPECT_EQ(c[5].op, Op::Screen);
    EXPECT_EQ(c[5].width, 1280);
    EXPECT_EQ(c[5].height, 720);

    EXPECT_FALSE(ScenarioScript::parse("wait 1\n", "s.txt", error)->replay)
        << "a plain scenario is no recording";
}

TEST(ScenarioScriptTest, SyntaxErrorsNameTheLine) {
    // A thousand open brackets, well past the limit of 256 levels, must come back as an ordinary
    // error. The string is a named local because the case table keeps only a pointer into it.
    const std::string deepPrefs =
        "replay-prefs \"" + std::string(1000, '[') + std::string(1000, ']') + "\"\n";
    struct Case {
        const char* text;
        const char* expect;
    };
    const Case cases[] = {
        {"wait\n", "s.txt:1:"},
        {"\n\nfly 1 2\n", "s.txt:3: unknown command \"fly\""},
        {"tap 1\n", "s.txt:1:"},
        {"tap x y\n", "s.txt:1:"},
        {"wait-scene\n", "s.txt:1:"},
        {"wait-active Canvas\n", "@PATH"},
        {"expect-text \"open\n", "unterminated quote"},
        {"key home\n", "key back"},
        {"wait-event sound clip\n", "KEY=VALUE"},
        {"wait -1\n", "seconds"},
        {"hold 1 2\n", "s.txt:1:"},
        {"expect-exit\n", "expect-exit CODE [TIMEOUT]"},
        {"expect-exit zero\n", "exit code from 0 to 255"},
        {"expect-exit 256\n", "exit code from 0 to 255"},
        {"expect-exit 0\n# the end\n\nwait 1\n",
         "s.txt:4: nothing can run after expect-exit (line 1)"},
        {"frames\n", "usage: frames"},
        {"frames 0.1 -0.1\n", "frame time"},
        {"input tap 1 2\n", "usage: input"},
        {"input down 1\n", "usage: input"},
        {"input up 1 2 -1\n", "pointer number"},
        {"screen 0 600\n", "screen size"},
        {"wait 1\nreplay-setup seed=1\n",
         "s.txt:2: replay-setup must come before the first command"},
        {"replay-setup speed=2\n", "unknown replay-setup key \"speed\""},
        {"replay-setup lang=fr\n", "lang takes ko or en"},
        {"replay-setup screen=800\n", "WIDTHxHEIGHT"},
        {"replay-setup seed=-3\n", "whole number"},
        {"replay-prefs \"[1, 2]\"\n", "JSON object"},
        {"replay-prefs \"{\\\"a\\\": [1]}\"\n", "\"a\" is not a number or a text"},
        {deepPrefs.c_str(), "nested deeper than 256 levels"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a message left by an earlier one cannot satisfy the
        // search.
        std::string error;
        EXPECT_FALSE(ScenarioScript::parse(c.text, "s.txt", error)) << c.text;
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.text << " -> " << error;
    }
}

// Covers options with a value, the optional count of --autoplay, and combinations that are
// refused. Each bad list must make ok() false; the wording of the error is not checked.
TEST(CommandLineTest, OptionsAndErrors) {
    auto ok = parseCommandLine({"--headless", "--lang", "ko", "--seed", "42", "--frame-time",
                                "0.02", "--script", "a.txt", "--autoplay", "3", "--max-seconds",
                                "60", "--package", "x.y"});
    ASSERT_TRUE(ok.ok()) << ok.error;
    EXPECT_TRUE(ok.options.headless);
    EXPECT_EQ(ok.options.lang, "ko");
    EXPECT_EQ(ok.options.seed, 42u);
    EXPECT_FLOAT_EQ(ok.options.frameTime, 0.02f);
    EXPECT_EQ(ok.options.autoplayCount, 3);
    EXPECT_EQ(ok.options.packageId, "x.y");

    // The count after --autoplay may be left out. The next word is another option, so the count
    // becomes 1 and --headless is still read as an option of its own.
    auto bare = parseCommandLine({"--autoplay", "--headless"});
    ASSERT_TRUE(bare.ok());
    EXPECT_EQ(bare.options.autoplayCount, 1);
    EXPECT_TRUE(bare.options.headless);

    EXPECT_EQ(parseCommandLine({"--record", "s.txt"}).options.recordFile, "s.txt");
    EXPECT_EQ(parseCommandLine({"--trace-frames", "t.jsonl"}).options.traceFile, "t.jsonl");

    // Besides unknown options, missing values and values out of range, --record is refused
    // together with --headless, --script or --autoplay, in either order.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},
        {"--lang", "fr"},
        {"--lang"},
        {"--seed", "-1"},
        {"--frame-time", "0"},
        {"--max-seconds", "x"},
        {"--record"},
        {"--trace-frames"},
        {"--record", "r.txt", "--headless"},
        {"--record", "r.txt", "--script", "s.txt"},
        {"--autoplay", "--record", "r.txt"},
    };
    for (const auto& args : bad)
        EXPECT_FALSE(parseCommandLine(args).ok()) << args[0];
}

}  // namespace
}  // namespace lw::app
