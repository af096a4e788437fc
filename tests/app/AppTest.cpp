// The program as a whole: what it does with hostile files and signals from outside.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "TempAssets.h"
#include "engine/platform/RegularFile.h"

namespace lw::testing {
namespace {

namespace fs = std::filesystem;

// A guard well above any case's run time: a hang fails the case instead of the whole run.
constexpr int kHangSeconds = 60;
// 128 + 9, the exit code that stands for an end by SIGKILL, which is what timeout sends once
// kHangSeconds are over.
constexpr int kKilled = 137;

// exitCode stays -1 when the shell itself did not exit normally; output holds standard output and
// standard error together.
struct ProgramResult {
    int exitCode = -1;
    std::string output;
};

// Runs the program to its end through the shell, which splits args into words at spaces. Each call
// overwrites out.txt in dir. Standard error is joined after standard output is redirected; the
// other way round it would miss the file, and the tests look for warnings and errors there. Input
// from /dev/null keeps the program from waiting on a terminal.
ProgramResult runProgram(const TempDir& dir, const std::string& args) {
    const fs::path out = dir.path() / "out.txt";
    const std::string cmd = "timeout -s KILL " + std::to_string(kHangSeconds) + " " +
                            std::string(LW_BINARY_DIR) + "/littlewheels --headless " + args +
                            " > " + out.string() + " 2>&1 < /dev/null";
    ProgramResult r;
    // system() returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512,
    // and WEXITSTATUS turns it back into 2.
    int status = std::system(cmd.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(out);
    std::stringstream s;
    s << in.rdbuf();
    r.output = s.str();
    return r;
}

// Opening a FIFO for reading normally blocks until a writer comes, and here none ever does, so a
// program that opens it like a plain file hangs. ASSERT_EQ needs a function returning void and
// leaves only this one on failure.
void makeFifo(const fs::path& p) {
    ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
}

TEST(AppTest, SpecialFilesAsInputsEndWithAClearErrorNeverAHang) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& dir)> make;
        const char* args;  // FILE is replaced by the file made
        int exitCode;
        const char* says;
    };
    // Files named on the command line are refused with exit code 2. Bad stored settings do not
    // stop the program: it plays on to --max-seconds and ends with 3, as the ordinary timed runs
    // below do. Those cases name no FILE, because prefs.json is found through --data-dir. Reading
    // /dev/zero never reaches an end, so it tests for a hang as the FIFOs do.
    const Case cases[] = {
        {"a FIFO as the script", [](const fs::path& d) { makeFifo(d / "FILE"); }, "--script FILE",
         2, "is a FIFO"},
        {"a folder as the script", [](const fs::path& d) { fs::create_directory(d / "FILE"); },
         "--script FILE", 2, "is a folder"},
        {"a script over 16 MiB",
         [](const fs::path& d) {
             // One byte over the limit is the smallest size to be refused. The temporary stream
             // closes at the end of the statement, so the file is complete before the program
             // starts.
             std::ofstream(d / "FILE") << std::string(RegularFile::kMaxScriptBytes + 1, '#');
         },
         "--script FILE", 2, "is larger than 16 MiB"},
        {"a FIFO as the event log", [](const fs::path& d) { makeFifo(d / "FILE"); },
         "--events FILE --max-seconds 1", 2, "is a FIFO"},
        {"a FIFO as the frame trace", [](const fs::path& d) { makeFifo(d / "FILE"); },
         "--trace-frames FILE --max-seconds 1", 2, "is a FIFO"},
        {"a FIFO as the stored settings", [](const fs::path& d) { makeFifo(d / "prefs.json"); },
         "--max-seconds 1", 3, "is a FIFO"},
        {"a link to /dev/zero as the stored settings",
         [](const fs::path& d) { fs::create_symlink("/dev/zero", d / "prefs.json"); },
         "--max-seconds 1", 3, "is a device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        c.make(dir.path());
        std::string args = c.args;
        // In "--script FILE" the match is at 9 and its four letters give way to the full path. The
        // search runs before the data folder is put in front, so a folder name containing FILE
        // cannot be hit.
        if (size_t at = args.find("FILE"); at != std::string::npos)
            args.replace(at, 4, (dir.path() / "FILE").string());
        ProgramResult r = runProgram(dir, "--data-dir " + dir.path().string() + " " + args);
        EXPECT_NE(r.exitCode, kKilled) << "hung";
        EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

TEST(AppTest, TermAndIntEndARunCleanlyWithTheShellsExitCode) {
    // The expected codes are 143 for SIGTERM (128 + 15) and 130 for SIGINT (128 + 2).
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        TempDir dir;
        const fs::path events = dir.path() / "events.jsonl";
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child becomes the program. The strings must live until execl has read their
        // pointers. Only a failed execl reaches _exit(127), which skips the exit handlers and
        // stream buffers copied from the test process. The huge --max-seconds means that the
        // signal, not the clock, ends the run.
        if (pid == 0) {
            std::string exe = std::string(LW_BINARY_DIR) + "/littlewheels";
            std::string data = dir.path().string(), ev = events.string();
            ::freopen((dir.path() / "out.txt").c_str(), "w", stderr);
            ::execl(exe.c_str(), exe.c_str(), "--headless", "--max-seconds", "100000", "--data-dir",
                    data.c_str(), "--events", ev.c_str(), nullptr);
            ::_exit(127);
        }
        // Signalled once the run is under way: its first scene is in the log.
        auto started = [&] {
            // The log is read afresh at each poll because another process is writing it; while it
            // does not exist yet, the text is empty and the answer is false.
            std::ifstream in(events);
            std::stringstream s;
            s << in.rdbuf();
            return s.str().find("\"kind\":\"scene\"") != std::string::npos;
        };
        int status = 0;
        bool ended = false;
        // 6000 polls, 10 ms apart, make up the 60 seconds.
        for (int i = 0; i < kHangSeconds * 100 && !ended; ++i) {
            // The signal goes out again at each poll until the child is reaped, so the program
            // must also cope with repeats. The loop stops once waitpid returns the pid, so a
            // number the system may reuse is not signalled.
            if (started()) ::kill(pid, sig);
            ended = ::waitpid(pid, &status, WNOHANG) == pid;
            if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!ended) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
        // Asserted only after the child is killed and reaped above, since a failed ASSERT leaves
        // the test at once and would leave the process running.
        ASSERT_TRUE(ended) << "only SIGKILL ended it";
        // No shell stands between, so 128 + sig has to be the program's own exit code; a signal
        // left to its default action would make WIFEXITED false.
        ASSERT_TRUE(WIFEXITED(status)) << "killed by the signal instead of ending";
        EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
        std::ifstream in(events);
        size_t lines = 0;
        // A last line cut off in mid-write is not valid JSON and fails here; the count below fails
        // a log with no lines, which this loop would pass.
        for (std::string line; std::getline(in, line); ++lines)
            EXPECT_TRUE(nlohmann::json::accept(line)) << "a whole line: " << line;
        EXPECT_GT(lines, 0u);
        std::ifstream prefs(dir.path() / "prefs.json");
        std::stringstream text;
        text << prefs.rdbuf();
        // With exceptions turned off, missing or broken text parses to a discarded value, which is
        // not an object, so the test fails instead of throwing.
        EXPECT_TRUE(nlohmann::json::parse(text.str(), nullptr, false).is_object())
            << "settings saved";
    }
}

// Starts the program headless on the data folder `data`, its event log in `dir`; returns once its
// first scene is in the log (or -1 when it did not get there).
pid_t startInBackground(const TempDir& dir, const fs::path& data) {
    // The log and output names differ from out.txt, which runProgram writes in the same folder
    // while this copy still runs.
    const fs::path events = dir.path() / "background-events.jsonl";
    pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        std::string exe = std::string(LW_BINARY_DIR) + "/littlewheels";
        std::string d = data.string(), ev = events.string();
        ::freopen((dir.path() / "background-out.txt").c_str(), "w", stderr);
        ::execl(exe.c_str(), exe.c_str(), "--headless", "--max-seconds", "100000", "--data-dir",
                d.c_str(), "--events", ev.c_str(), nullptr);
        ::_exit(127);
    }
    for (int i = 0; i < kHangSeconds * 100; ++i) {
        std::ifstream in(events);
        std::stringstream text;
        text << in.rdbuf();
        // The child is still running when its pid is returned: the caller has to end it and wait
        // for it.
        if (text.str().find("\"kind\":\"scene\"") != std::string::npos) return pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
}

TEST(AppTest, ASecondCopyOnADataFolderInUseSaysSoAndTheLockGoesWithTheFirst) {
    // Ended cleanly or killed outright, the first copy leaves the folder free.
    for (int sig : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(sig);
        TempDir dir;
        const fs::path data = dir.path() / "data";
        // Waiting for the first scene puts this copy past its start, so the second cannot get to
        // the folder before it.
        pid_t first = startInBackground(dir, data);
        ASSERT_GT(first, 0) << "the first copy started";
        ProgramResult second = runProgram(dir, "--data-dir " + data.string() + " --max-seconds 1");
        EXPECT_EQ(second.exitCode, 2) << second.output;
        EXPECT_NE(second.output.find("is in use by another running copy"), std::string::npos)
            << second.output;
        ::kill(first, sig);
        ::waitpid(first, nullptr, 0);
        // The waitpid above matters: until the first copy is gone it may still hold the folder.
        // After SIGKILL it had no chance to tidy up, so this run also shows that the lock needs no
        // clean-up code to be freed.
        ProgramResult third = runProgram(dir, "--data-dir " + data.string() + " --max-seconds 1");
        EXPECT_EQ(third.exitCode, 3) << third.output;
    }
}

TEST(AppTest, ADataFolderThatCannotBeWrittenIsOneWarningAndTheAppPlaysOn) {
    TempDir dir;
    const fs::path file = dir.write("not-a-folder", "x");
    // A plain file in the path cannot serve as a folder for any user, whereas permission bits
    // would not stop a test run as root.
    for (const fs::path& data : {file, file / "data"}) {
        SCOPED_TRACE(data);
        ProgramResult r = runProgram(dir, "--data-dir " + data.string() + " --max-seconds 6");
        EXPECT_EQ(r.exitCode, 3) << r.output;
        size_t lines = 0;
        // Stepping on by one keeps find() from returning the same match for ever: in "warning: a
        // warning: b" it finds 0, then 11, then nothing.
        for (size_t at = 0; (at = r.output.find("warning: ", at)) != std::string::npos; ++at)
            ++lines;
        EXPECT_EQ(lines, 1u) << r.output;
        EXPECT_NE(r.output.find("the data folder " + data.string()), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("error: "), std::string::npos) << r.output;
    }
}

TEST(AppTest, AStartWithNothingNewLeavesTheStoredSettingsAsTheyAre) {
    TempDir dir;
    const fs::path data = dir.path() / "data";
    ASSERT_EQ(
        runProgram(dir, "--lang en --data-dir " + data.string() + " --max-seconds 6").exitCode, 3);
    struct stat first {};
    ASSERT_EQ(::stat((data / "prefs.json").c_str(), &first), 0) << "the first start stores";
    ProgramResult again =
        runProgram(dir, "--lang en --data-dir " + data.string() + " --max-seconds 6");
    ASSERT_EQ(again.exitCode, 3) << again.output;
    struct stat second {};
    ASSERT_EQ(::stat((data / "prefs.json").c_str(), &second), 0);
    // A file replaced by a new one shows in the inode, one rewritten in place in its time;
    // comparing contents would miss a rewrite with the same text.
    EXPECT_EQ(second.st_ino, first.st_ino) << "prefs.json was not written again";
    EXPECT_EQ(second.st_mtim.tv_nsec, first.st_mtim.tv_nsec);
}

TEST(AppTest, AHeadlessRunWritesNothingOutsideItsDataFolder) {
    TempDir dir;
    const fs::path data = dir.path() / "data";
    const fs::path home = dir.path() / "home";
    fs::create_directories(home);
    // The assignment stands before timeout, so the program inherits the empty home folder while
    // the test process keeps its own. The data folder lies beside home, not in it.
    const std::string cmd = "HOME=" + home.string() + " XDG_CACHE_HOME= timeout -s KILL " +
                            std::to_string(kHangSeconds) + " " + std::string(LW_BINARY_DIR) +
                            "/littlewheels --headless --game RescueCliff --lang en --data-dir " +
                            data.string() + " --max-seconds 3 > /dev/null 2>&1 < /dev/null";
    const int status = std::system(cmd.c_str());
    // Checked first, because a program that failed to start would leave home empty too.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
    EXPECT_TRUE(fs::is_empty(home)) << "something was written under the home folder";
}

TEST(AppTest, StandardErrorShowsDebugLinesOnlyWhenVerbose) {
    TempDir dir;
    const std::string args = "--game RescueCliff --lang en --max-seconds 1 --data-dir ";
    // Each run gets a fresh data folder, so --verbose is the only setting that differs and nothing
    // stored by the first run reaches the second.
    ProgramResult quiet = runProgram(dir, args + (dir.path() / "a").string());
    ProgramResult verbose = runProgram(dir, args + (dir.path() / "b").string() + " --verbose");
    EXPECT_EQ(quiet.exitCode, 3) << quiet.output;
    EXPECT_EQ(verbose.exitCode, 3) << verbose.output;
    EXPECT_EQ(quiet.output.find("scene loaded: GameScene"), std::string::npos) << quiet.output;
    // This also gives the check above its meaning: the line is really produced in such a run, so
    // its absence comes from the missing flag.
    EXPECT_NE(verbose.output.find("scene loaded: GameScene"), std::string::npos) << verbose.output;
}

}  // namespace
}  // namespace lw::testing
