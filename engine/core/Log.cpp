#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

namespace lw {

namespace {
struct LogState {
    std::vector<std::pair<int, Log::Listener>> listeners;
    int nextId = 0;
    LogLevel echoLevel = LogLevel::Debug;
    bool echo = true;
};
LogState& state() {
    static LogState s;
    return s;
}
const char* prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Debug:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}
}  // namespace

void Log::debug(std::string_view t) {
    write(LogLevel::Debug, t);
}
void Log::warning(std::string_view t) {
    write(LogLevel::Warning, t);
}
void Log::error(std::string_view t) {
    write(LogLevel::Error, t);
}

void Log::write(LogLevel level, std::string_view text) {
    LogState& s = state();
    std::string line(text);
    if (s.echo && level >= s.echoLevel) {
        std::fprintf(stderr, "%s%s\n", prefix(level), line.c_str());
    }
    // Copy: a listener may add or remove listeners.
    auto listeners = s.listeners;
    for (auto& [id, fn] : listeners)
        fn(level, line);
}

int Log::addListener(Listener fn) {
    LogState& s = state();
    s.listeners.emplace_back(++s.nextId, std::move(fn));
    return s.nextId;
}

void Log::removeListener(int id) {
    std::erase_if(state().listeners, [id](const auto& p) { return p.first == id; });
}

void Log::setEchoLevel(LogLevel level) {
    state().echoLevel = level;
}
void Log::setEcho(bool on) {
    state().echo = on;
}

LogCapture::LogCapture() {
    _id = Log::addListener([this](LogLevel l, const std::string& t) { _lines.push_back({l, t}); });
}
LogCapture::~LogCapture() {
    Log::removeListener(_id);
}

bool LogCapture::contains(std::string_view text) const {
    for (auto& l : _lines) {
        if (l.text.find(text) != std::string::npos) return true;
    }
    return false;
}
bool LogCapture::contains(LogLevel level, std::string_view text) const {
    for (auto& l : _lines) {
        if (l.level == level && l.text.find(text) != std::string::npos) return true;
    }
    return false;
}
size_t LogCapture::count(LogLevel level) const {
    size_t n = 0;
    for (auto& l : _lines)
        n += l.level == level;
    return n;
}

}  // namespace lw
