/*
 * Puts a URL through the web check, then either records it or starts the handler, and raises
 * opened or failed to match. The settings, the recorded list and both events sit in one unlocked
 * static, so these calls belong on a single thread. A handler that starts but ends badly is
 * noticed by a detached thread, which just queues the URL under a mutex. poll() turns that queue
 * into failed events, so without regular polling such failures go unreported.
 */
#include "engine/platform/UrlOpener.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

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
    bool headlessMissing = false;
    std::vector<std::string> recorded;
    Event<const std::string&> opened;
    Event<const std::string&> failed;
};

OpenerState& state() {
    static OpenerState s;
    return s;
}

// Handlers reaped off the main thread report their failures here; poll() passes them on.
struct Failures {
    std::mutex mutex;
    std::vector<std::string> urls;
};

Failures& failures() {
    static Failures* f = new Failures;  // outlives the reaping threads at exit
    return *f;
}

bool spawnHandler(const std::string& url) {
    std::string program = kHandler;
    // posix_spawnp takes a null-terminated array of mutable char pointers, hence the local copy of
    // the name and the const_cast.
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, kHandler, nullptr, nullptr, argv, environ);
    // posix_spawnp returns the error number itself, so rc and not errno goes to strerror.
    if (rc != 0) {
        Log::error("cannot open " + url + ": " + kHandler + " did not start (" + std::strerror(rc) +
                   ")");
        return false;
    }
    // The handler usually exits at once; reaping it off the main thread keeps frames free of waits.
    std::thread([pid, url] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // xdg-open ends with a failure when no browser or tool could take the page.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            Failures& f = failures();
            std::lock_guard lock(f.mutex);
            f.urls.push_back(url);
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
    if (s.headless && s.headlessMissing) {
        Log::error("cannot open " + text + ": " + kHandler + " did not start (no URL handler)");
        s.failed.invoke(text);
        return false;
    }
    if (s.headless) {
        s.recorded.push_back(text);
    } else if (!spawnHandler(text)) {
        s.failed.invoke(text);
        return false;
    }
    // Reached once the URL is recorded or the handler has started; the same URL can still raise
    // failed from a later poll().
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
Event<const std::string&>& UrlOpener::failed() {
    return state().failed;
}

void UrlOpener::poll() {
    std::vector<std::string> urls;
    {
        Failures& f = failures();
        std::lock_guard lock(f.mutex);
        if (f.urls.empty()) return;
        // Swapping empties the queue and lets the lock go before listeners run, so a slow one does
        // not hold up the reaping threads.
        std::swap(urls, f.urls);
    }
    for (const std::string& url : urls) {
        Log::error("cannot open " + url + ": " + kHandler + " could not open it");
        state().failed.invoke(url);
    }
}

void UrlOpener::setHeadlessHandlerMissing(bool missing) {
    state().headlessMissing = missing;
}

}  // namespace lw
