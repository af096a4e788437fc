/*
 * Sends each log line to registered listeners as written and, in escaped form, to stderr. The
 * level-specific calls all go through write, which reads one process-wide LogState. The echo
 * switch and echo level filter only the stderr copy, so listeners still get lines that are not
 * printed. LogCapture is itself a listener that stores what is written between its construction
 * and destruction.
 */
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
// Built on the first call, so logging already works while other files' static objects are being
// constructed.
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
    // Relies on the declared order Debug < Warning < Error: with echoLevel at Warning, debug lines
    // are not printed.
    if (s.echo && level >= s.echoLevel) {
        std::fprintf(stderr, "%s%s\n", prefix(level), printable(line).c_str());
    }
    // Copy: a listener may add or remove listeners.
    auto listeners = s.listeners;
    // Because this walks the copy, a listener removed during the loop still gets this line, and
    // one added during it starts with the next.
    for (auto& [id, fn] : listeners)
        fn(level, line);
}

namespace {
constexpr unsigned char kDel = 0x7f;
constexpr char kHex[] = "0123456789abcdef";

// Writes the nibbles from the highest down: 0x1b with 2 digits gives 1, then b.
void hexEscape(std::string& out, const char* lead, unsigned value, int digits) {
    out += lead;
    for (int i = digits - 1; i >= 0; --i)
        out += kHex[(value >> (4 * i)) & 0xf];
}

// Length of the well-formed UTF-8 sequence at `s[i]`, or 0.
size_t utf8Length(std::string_view s, size_t i) {
    // Plain char may be signed, and then bytes from 0x80 up would compare as negative.
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    size_t n = c >= 0xf0 && c <= 0xf4 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c < 0xe0 ? 2 : 0;
    // Must come before the reads below: a sequence cut short by the end of the text counts as
    // malformed.
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xc0) != 0x80) return 0;
    }
    // Overlong forms, surrogates and values past U+10FFFF.
    if (n == 3 && ((c == 0xe0 && b(i + 1) < 0xa0) || (c == 0xed && b(i + 1) >= 0xa0))) return 0;
    if (n == 4 && ((c == 0xf0 && b(i + 1) < 0x90) || (c == 0xf4 && b(i + 1) >= 0x90))) return 0;
    return n;
}
}  // namespace

std::string Log::printable(std::string_view text) {
    std::string out;
    // Only a starting size; each escape makes the result longer than the input.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c == '\n') {
                out += "\\n";
            } else if (c == '\t') {
                out += "\\t";
            } else if (c == '\r') {
                out += "\\r";
            } else if (c < ' ' || c == kDel) {
                hexEscape(out, "\\x", c, 2);
            } else {
                out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        size_t n = utf8Length(text, i);
        if (n == 0) {
            // Skips one byte only, so valid text right after a bad byte is still recognised.
            hexEscape(out, "\\x", c, 2);
            ++i;
        } else if (n == 2 && c == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0) {
            // C1 controls (U+0080 to U+009F): some terminals act on them as on ESC sequences.
            hexEscape(out, "\\u", static_cast<unsigned char>(text[i + 1]), 4);
            i += 2;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

int Log::addListener(Listener fn) {
    LogState& s = state();
    // Ids start at 1, and removing a listener does not free its id for the next one.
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
    // The listener holds this object's address, so the capture must stay where it is until the
    // destructor unregisters it.
    _id = Log::addListener([this](LogLevel l, const std::string& t) { _lines.push_back({l, t}); });
}
// The body runs before _lines is destroyed, so the listener is gone from the list before its
// storage is.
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
