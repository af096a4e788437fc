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
constexpr int kKilled = 137;

struct ProgramResult {
    int exitCode = -1;
    std::string output;
};

ProgramResult runProgram(const TempDir& dir, const std::string& args) {
    const fs::path out = dir.path() / "out.txt";
    const std::string cmd = "timeout -s KILL " + std::to_string(kHangSeconds) + " " +
                            std::string(LW_BINARY_DIR) + "/littlewheels --headless " + args +
                            " > " + out.string() + " 2>&1 < /dev/null";
    ProgramResult r;
    int status = std::system(cmd.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(out);
    std::stringstream s;
    s << in.rdbuf();
    r.output = s.str();
    return r;
}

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
    const Case cases[] = {
        {"a FIFO as the script", [](const fs::path& d) { makeFifo(d / "FILE"); }, "--script FILE",
         2, "is a FIFO"},
        {"a folder as the script", [](const fs::path& d) { fs::create_directory(d / "FILE"); },
         "--script FILE", 2, "is a folder"},
        {"a script over 16 MiB",
         [](const fs::path& d) {
             std::ofstream(d / "FILE") << std::string(RegularFile::kMaxScriptBytes + 1, '#');
         },
         "--script FILE", 2, "is larger than 16 MiB"},
        {"a FIFO as the event log", [](const fs::path& d) { makeFifo(d / "FILE"); },
         "--events FILE --max-seconds 1", 2, "is a FIFO"},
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
        if (size_t at = args.find("FILE"); at != std::string::npos)
            args.replace(at, 4, (dir.path() / "FILE").string());
        ProgramResult r = runProgram(dir, "--data-dir " + dir.path().string() + " " + args);
        EXPECT_NE(r.exitCode, kKilled) << "hung";
        EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

TEST(AppTest, TermAndIntEndARunCleanlyWithTheShellsExitCode) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        TempDir dir;
        const fs::path events = dir.path() / "events.jsonl";
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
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
            std::ifstream in(events);
            std::stringstream s;
            s << in.rdbuf();
            return s.str().find("\"kind\":\"scene\"") != std::string::npos;
        };
        int status = 0;
        bool ended = false;
        for (int i = 0; i < kHangSeconds * 100 && !ended; ++i) {
            if (started()) ::kill(pid, sig);
            ended = ::waitpid(pid, &status, WNOHANG) == pid;
            if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!ended) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
        ASSERT_TRUE(ended) << "only SIGKILL ended it";
        ASSERT_TRUE(WIFEXITED(status)) << "killed by the signal instead of ending";
        EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
        std::ifstream in(events);
        size_t lines = 0;
        for (std::string line; std::getline(in, line); ++lines)
            EXPECT_TRUE(nlohmann::json::accept(line)) << "a whole line: " << line;
        EXPECT_GT(lines, 0u);
        std::ifstream prefs(dir.path() / "prefs.json");
        std::stringstream text;
        text << prefs.rdbuf();
        EXPECT_TRUE(nlohmann::json::parse(text.str(), nullptr, false).is_object())
            << "settings saved";
    }
}

}  // namespace
}  // namespace lw::testing
