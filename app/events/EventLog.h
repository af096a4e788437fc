#pragma once
// The event log: one JSON object per observable event, kept in memory and written as JSON lines.
//
//   {"t": 1.5, "frame": 90, "kind": "sound", "id": 0, "clip": "Sound/splash_kr", ...}
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/events/EventMatch.h"

namespace lw::app {

class EventLog {
public:
    EventLog();
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    /// The log of this process while one exists (null otherwise). Game code records through it.
    static EventLog* current();
    /// Records an event if a log exists.
    static void emit(std::string_view kind, nlohmann::json fields = nlohmann::json::object());

    /// Writes every event from now on to `file` as JSON lines; false (with the reason in `why`)
    /// if it cannot be opened or is not a regular file.
    bool open(const std::string& file, std::string* why = nullptr);
    /// Follows the engine: debug-log lines, scene activations, settings saves, URLs and requests.
    void attachEngine();

    void record(std::string_view kind, nlohmann::json fields);
    /// Whether events stay in memory for find() and logContains() (they do by default). Off,
    /// the events so far are dropped and later ones only go to the file.
    void keepInMemory(bool keep);
    const std::vector<nlohmann::json>& events() const { return _events; }
    /// The first event of `kind` whose fields match every entry of `m`, from index `from` on.
    const nlohmann::json* find(std::string_view kind, const std::vector<EventMatch>& m,
                               size_t from = 0) const;
    /// True if some debug-log line so far contains `text`.
    bool logContains(std::string_view text) const;

    static bool matches(const nlohmann::json& event, const std::vector<EventMatch>& m);

private:
    std::vector<nlohmann::json> _events;
    std::FILE* _file = nullptr;
    bool _keep = true;
    int _logListener = -1;
    uint64_t _sceneListener = 0;
    uint64_t _prefsListener = 0;
    uint64_t _urlListener = 0;
    uint64_t _httpListener = 0;
    bool _inLog = false;
};

}  // namespace lw::app
