/*
 * Runs the lw_info_server program as a child process and lets the client fetch from it over HTTP.
 * DevServerProcess sends the program's standard error to a log file, and waitForBase reads the
 * announced address from there. A test has to pass that address to InfoServer::setBaseUrl before
 * getInfo, or the requests would not reach this program.
 */
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include "InfoServerFixture.h"

extern char** environ;

namespace lw::app::testing {
namespace {

/// The lw_info_server program on a free loopback port, stopped when this goes.
class DevServerProcess {
public:
    DevServerProcess(const std::filesystem::path& dir, const std::vector<std::string>& extra) {
        _log = dir / "server.log";
        std::vector<std::string> args = {std::string(LW_BINARY_DIR) + "/lw_info_server", "--port",
                                         "0"};
        args.insert(args.end(), extra.begin(), extra.end());
        // posix_spawn takes a null-terminated array of char pointers. These point into the strings
        // of args, so args must be complete before this loop and stay unchanged until the spawn.
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        // Descriptor 2 is standard error. The child opens the log in its place, and O_TRUNC drops
        // what an earlier run left there.
        posix_spawn_file_actions_addopen(&fa, 2, _log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // A failed start leaves -1, which makes waitForBase return empty at once and the
        // destructor do nothing.
        if (posix_spawn(&_pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) _pid = -1;
        posix_spawn_file_actions_destroy(&fa);
    }
    ~DevServerProcess() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            // Waits until the child has ended, so no zombie is left and nothing writes to the log
            // when the test's folder is removed afterwards.
            waitpid(_pid, nullptr, 0);
        }
    }
    /// The base address it announced, waiting up to a few seconds for it.
    std::string waitForBase() {
        const std::string announced = "listening on ";
        // 500 rounds of 10 ms give about 5 seconds. The log is read from its start in each round.
        for (int i = 0; i < 500 && _pid > 0; ++i) {
            std::ifstream in(_log);
            std::stringstream ss;
            ss << in.rdbuf();
            std::string text = ss.str();
            size_t at = text.find(announced);
            size_t end = text.find('\n', at);
            // The line end is required too, because the log can be read while the line is half
            // written, which would cut the address short.
            if (at != std::string::npos && end != std::string::npos)
                return text.substr(at + announced.size(), end - at - announced.size());
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return "";
    }

private:
    pid_t _pid = -1;
    std::filesystem::path _log;
};

using DevServerProgramTest = InfoServerTest;

TEST_F(DevServerProgramTest, TheProgramServesTheSampleAndRecordsEachForm) {
    lw::testing::TempDir dir;
    const auto forms = dir.path() / "forms.jsonl";
    DevServerProcess program(dir.path(), {"--forms", forms.string()});
    const std::string base = program.waitForBase();
    ASSERT_FALSE(base.empty()) << "the program announced its address";
    ASSERT_TRUE(InfoServer::setBaseUrl(base));

    ASSERT_TRUE(getInfo());
    EXPECT_EQ(menu.calls, (std::vector<std::string>{"loading", "set_bg", "event winter",
                                                    "house notice_race.png"}));
    EXPECT_TRUE(fileStored("featured_app.png"));
    // Posts do not hold up the routine, so the file may still be growing when getInfo returns.
    // Three lines are awaited: the init form and the show posts for the event and the house
    // notice.
    ASSERT_TRUE(runUntil([&] {
        std::ifstream in(forms);
        return std::count(std::istreambuf_iterator<char>(in), {}, '\n') >= 3;
    }));
    std::ifstream in(forms);
    std::string first;
    std::getline(in, first);
    nlohmann::json line = nlohmann::json::parse(first);
    EXPECT_EQ(line["path"], InfoServer::kInitPath);
    EXPECT_EQ(line["form"]["package_name"], kOwnPackage);
    EXPECT_EQ(line["form"]["language"], "korean");
}

TEST_F(DevServerProgramTest, TheProgramsBrokenModeLeavesTheMenuOnStoredData) {
    lw::testing::TempDir dir;
    DevServerProcess program(dir.path(), {"--forms", "", "--mode", "broken"});
    const std::string base = program.waitForBase();
    ASSERT_FALSE(base.empty());
    ASSERT_TRUE(InfoServer::setBaseUrl(base));
    ASSERT_TRUE(getInfo());
    EXPECT_EQ(menu.calls, (std::vector<std::string>{"loading", "set_bg", "input"}));
    EXPECT_FALSE(client._is_network);
}

}  // namespace
}  // namespace lw::app::testing
