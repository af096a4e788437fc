// Long runs a developer starts by hand (`ctest --test-dir build/dev -L soak`): every built game
// played 1,000 times in one process with flat memory, and a saving loop killed 200 times.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "TempAssets.h"
#include "app/core/GameLines.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"

namespace lw::testing {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Runs two endurance checks, each on child processes that the test forks and watches from outside.
// The first starts the app itself for every built game, follows its event log while it plays and
// samples the child's resident memory at each ending. The second forks a child that saves settings
// without pause, kills it after a random wait and checks that the file left behind is one complete
// save. Environment variables can replace the number of plays and of kills.
constexpr int kPlays = 1000;
constexpr long kMaxGrowthKb = 10 * 1024;
constexpr int kKills = 200;

// An unset or empty variable gives the fallback; text that is not a number gives 0, as atoi does.
int envInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// Reads the VmRSS line of the process's status file: the number after the six characters of the
// label is in kB. A process that has exited but is not yet reaped has no such line, so the result
// is -1 and the caller drops the sample.
long residentKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return -1;
}

// The games of the table (the template game among them) whose host and game templates exist.
std::vector<std::string> builtGames() {
    std::vector<std::string> names;
    const fs::path assets = LW_SOURCE_ASSETS;
    for (const app::GameLine& l : app::GameLines::all()) {
        fs::path prefabs = assets / "Game" / l.category / l.gameName / "Prefabs";
        if (fs::exists(prefabs / "GameScene.json") &&
            fs::exists(prefabs / ("Game" + std::string(l.gameName) + ".json")))
            names.push_back(l.gameName);
    }
    return names;
}

TEST(Soak, ThousandPlayThroughsOfEachGameKeepMemoryFlat) {
    const int plays = envInt("LW_SOAK_PLAYS", kPlays);
    for (const std::string& game : builtGames()) {
        SCOPED_TRACE(game);
        TempDir dir;
        // Each game gets its own folder and event log, so reading starts at offset 0 for each.
        const fs::path events = dir.path() / "events.jsonl";
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child either becomes the app or leaves through _exit, so it never runs the parent's
        // checks or the destructor that owns the folder. Exit code 127 then fails the status check
        // below.
        if (pid == 0) {
            // Memory that the sanitizers keep back on purpose would hide what the app keeps.
            ::setenv("ASAN_OPTIONS", "detect_leaks=0:quarantine_size_mb=0:abort_on_error=1", 1);
            std::string exe = std::string(LW_BINARY_DIR) + "/littlewheels";
            std::string count = std::to_string(plays);
            // The limit grows with the number of plays, 200 seconds for each: 1,000 plays get
            // 200000.
            std::string seconds = std::to_string(plays * 200);
            std::string data = (dir.path() / "data").string();
            std::string ev = events.string();
            ::freopen((dir.path() / "out.txt").c_str(), "w", stderr);
            ::execl(exe.c_str(), exe.c_str(), "--headless", "--game", game.c_str(), "--autoplay",
                    count.c_str(), "--max-seconds", seconds.c_str(), "--seed", "1", "--lang", "ko",
                    "--data-dir", data.c_str(), "--events", ev.c_str(), nullptr);
            ::_exit(127);
        }
        // The resident size at each ending, read as the ending appears in the event log.
        std::vector<long> atEnding;
        size_t readUpTo = 0;
        int status = 0;
        for (;;) {
            // The log is reopened on each pass and read on from the first byte not yet handled.
            // Until the app creates it, the reads simply fail and the loop goes on.
            std::ifstream in(events);
            in.seekg(static_cast<std::streamoff>(readUpTo));
            for (std::string line; std::getline(in, line);) {
                if (in.eof()) break;  // a line still being written
                // The extra 1 is the newline getline removed. An unfinished line does not move the
                // offset, so the next pass reads it again from its start.
                readUpTo += line.size() + 1;
                if (line.find("\"action\":\"ending\"") != std::string::npos) {
                    long kb = residentKb(pid);
                    if (kb > 0) atEnding.push_back(kb);
                }
            }
            // With WNOHANG this returns 0 while the child runs; once it has ended, the call reaps
            // it and fills status.
            if (::waitpid(pid, &status, WNOHANG) == pid) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "exit status " << status;
        // Growth needs two samples. The count is not compared with plays, because an ending logged
        // just before the exit may go unsampled.
        ASSERT_GE(atEnding.size(), 2u);
        // The first play-through loads and caches what every later one reuses.
        const long first = atEnding[0];
        long most = first;
        for (long kb : atEnding)
            most = std::max(most, kb);
        std::printf("soak: %s: %zu endings, %ld KB after the first, at most %ld KB\n", game.c_str(),
                    atEnding.size(), first, most);
        // Compares the peak, not the last sample, so memory that swells and is freed again counts
        // too. With 80000 KB after the first ending, 90240 passes and 90241 fails.
        EXPECT_LE(most - first, kMaxGrowthKb)
            << "after play 1: " << first << " KB; at most " << most << " KB over "
            << atEnding.size() << " endings";
    }
}

TEST(Soak, ASaveKilledAtAnyMomentLeavesTheOldFileOrTheNew) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.json";
    const std::string pad(4096, 'x');  // a save of several writes
    // The fixed seed repeats the same series of waits, from 0 to 3000 microseconds, though where
    // each kill lands still depends on scheduling.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> wait(0, 3000);
    for (int kill = 0; kill < envInt("LW_SOAK_KILLS", kKills); ++kill) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Log::setEcho(false);
            Prefs p;
            p.open(file);
            // Goes on from the stored number, so later children replace an existing file. The loop
            // has no exit: only the kill ends the child, which therefore never reaches the
            // parent's code below.
            for (int n = p.getInt("n");; ++n) {
                p.setInt("n", n + 1);
                p.setString("pad", pad + std::to_string(n));
                p.save();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(wait(random)));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        if (!fs::exists(file)) continue;  // killed before its first save
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        // With exceptions turned off, broken text gives a discarded value that is no object, so a
        // torn file fails the next check with its first 80 characters shown.
        json j = json::parse(text.str(), nullptr, false);
        ASSERT_TRUE(j.is_object()) << "after kill " << kill << ": " << text.str().substr(0, 80);
        ASSERT_TRUE(j["n"].is_number_integer());
        // Each save stores n + 1 beside a pad ending in n: a stored 5 must come with a pad ending
        // in 4. Values mixed from two saves would not match.
        ASSERT_EQ(j["pad"], pad + std::to_string(j["n"].get<int>() - 1)) << "a whole save";
    }
}

}  // namespace
}  // namespace lw::testing
