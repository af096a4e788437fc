#pragma once
// Debug, warning and error lines. The debug lines the system writes are observable by listeners.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lw {

enum class LogLevel { Debug, Warning, Error };

class Log {
public:
    using Listener = std::function<void(LogLevel, const std::string&)>;

    static void debug(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);
    static void write(LogLevel level, std::string_view text);

    /// Adds a listener for every line; returns an id for removeListener.
    static int addListener(Listener fn);
    static void removeListener(int id);
    /// Lines printed to stderr at or above this level (default Debug; tests raise it).
    static void setEchoLevel(LogLevel level);
    static void setEcho(bool on);

    /// `text` safe for a terminal line: control characters (C0, DEL, C1) and bytes that are not
    /// UTF-8 written as escapes ("\n", "\x1b", "\u009b"); other text, Korean too, as it is.
    /// Every echoed line goes through it, so outside text cannot forge lines or steer the terminal.
    static std::string printable(std::string_view text);
};

/// Collects every line while alive: the test's view of the log.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& lines() const { return _lines; }
    /// True when some line of that level (any level when omitted) contains `text`.
    bool contains(std::string_view text) const;
    bool contains(LogLevel level, std::string_view text) const;
    size_t count(LogLevel level) const;
    void clear() { _lines.clear(); }

private:
    int _id;
    std::vector<Line> _lines;
};

}  // namespace lw
