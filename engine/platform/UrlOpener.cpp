#include "engine/platform/UrlOpener.h"

#include <cerrno>
#include <cstring>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

#include "engine/core/Log.h"
#include "engine/platform/WebUrl.h"

extern char** environ;

namespace lw {

namespace {
constexpr const char* kHandler = "xdg-open";

struct OpenerState {
    bool headless = false;
    std::vector<std::string> recorded;
    Event<const std::string&> opened;
};

OpenerState& state() {
    static OpenerState s;
    return s;
}

bool spawnHandler(const std::string& url) {
    std::string program = kHandler;
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, kHandler, nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::error("cannot open " + url + ": " + kHandler + " did not start (" + std::strerror(rc) +
                   ")");
        return false;
    }
    // The handler usually exits at once; reaping it off the main thread keeps frames free of waits.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}
}  // namespace

bool UrlOpener::open(std::string_view url) {
    std::string why;
    if (!WebUrl::isWeb(url, &why)) {
        Log::warning("url: refused to open \"" + std::string(url) + "\": " + why);
        return false;
    }
    std::string text(url);
    OpenerState& s = state();
    if (s.headless) {
        s.recorded.push_back(text);
    } else if (!spawnHandler(text)) {
        return false;
    }
    s.opened.invoke(text);
    return true;
}

void UrlOpener::setHeadless(bool on) {
    state().headless = on;
}
bool UrlOpener::headless() {
    return state().headless;
}
const std::vector<std::string>& UrlOpener::recorded() {
    return state().recorded;
}
void UrlOpener::clearRecorded() {
    state().recorded.clear();
}
Event<const std::string&>& UrlOpener::opened() {
    return state().opened;
}

}  // namespace lw
