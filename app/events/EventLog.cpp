/*
 * Turns what happens in the process into JSON objects that can be searched later. Game code comes
 * in through the static emit and engine signals through the listeners of attachEngine; both end in
 * record, which stamps the event, writes it to the open file and keeps it in memory. The searches
 * read that memory alone, so events recorded while keeping is off are not found. The listeners
 * capture this object's address, so the destructor detaches them.
 */
#include "app/events/EventLog.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Http.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/RegularFile.h"
#include "engine/platform/UrlOpener.h"

namespace lw::app {

using json = nlohmann::json;

namespace {
EventLog* g_log = nullptr;

// A field's text as a script compares it: strings as they are, numbers without trailing zeros.
std::string fieldText(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    return v.dump();
}

// True only if the text reads as one finite number to its end: "1.50" passes, while "", "12px" and
// "nan" do not.
bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return *end == '\0' && std::isfinite(out);
}

// Follows a dotted key through nested objects: "form.id" steps into "form", then takes "id". A
// missing part or a non-object on the way gives null.
const json* lookup(const json& event, const std::string& key) {
    const json* cur = &event;
    size_t start = 0;
    while (true) {
        size_t dot = key.find('.', start);
        std::string part =
            key.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!cur->is_object()) return nullptr;
        auto it = cur->find(part);
        if (it == cur->end()) return nullptr;
        cur = &*it;
        if (dot == std::string::npos) return cur;
        start = dot + 1;
    }
}
}  // namespace

EventLog::EventLog() {
    // The newest log becomes the one emit writes to; the destructor clears the pointer only if it
    // still names this log.
    g_log = this;
}

EventLog::~EventLog() {
    // The log listener's id is unset at -1, the others at 0, hence the two kinds of test. The
    // engine may be gone by now, so it is looked up in a way that allows null.
    if (_logListener >= 0) Log::removeListener(_logListener);
    if (Engine* e = Engine::currentOrNull()) {
        if (_sceneListener) e->scenes().sceneActivated.remove(_sceneListener);
        if (_httpListener) {
            if (Http* http = e->findSystem<Http>()) http->requested.remove(_httpListener);
        }
    }
    if (_prefsListener) Prefs::get().saved.remove(_prefsListener);
    if (_urlListener) UrlOpener::opened().remove(_urlListener);
    if (_file) std::fclose(_file);
    if (g_log == this) g_log = nullptr;
}

EventLog* EventLog::current() {
    return g_log;
}

void EventLog::emit(std::string_view kind, json fields) {
    if (g_log) g_log->record(kind, std::move(fields));
}

bool EventLog::open(const std::string& file, std::string* why) {
    _file = RegularFile::openForWriting(file, why);
    return _file != nullptr;
}

void EventLog::attachEngine() {
    _logListener = Log::addListener([this](LogLevel level, const std::string& text) {
        if (level != LogLevel::Debug || _inLog) return;
        record("log", {{"text", text}});
    });
    _sceneListener = Engine::current().scenes().sceneActivated.add([this](Scene& s) {
        record("scene", {{"name", s.name()}});
    });
    _prefsListener = Prefs::get().saved.add([this] { record("pref-save", json::object()); });
    _urlListener = UrlOpener::opened().add([this](const std::string& url) {
        record("url", {{"url", url}});
    });
    _httpListener = Http::current().requested.add([this](const HttpRequest& r) {
        json form = json::object();
        for (const auto& [k, v] : r.form())
            form[k] = v;
        record("http", {{"method", r.method() == HttpMethod::Post ? "POST" : "GET"},
                        {"url", r.url()},
                        {"form", form}});
    });
}

void EventLog::record(std::string_view kind, json fields) {
    json e = json::object();
    Engine* engine = Engine::currentOrNull();
    double t = engine ? engine->time().unscaledTime : 0;
    // Rounded to milliseconds: 1.23456 becomes 1235 / 1000 = 1.235.
    e["t"] = std::round(t * 1000) / 1000;
    e["frame"] = engine ? engine->time().frameCount : 0;
    e["kind"] = std::string(kind);
    // Copied after the stamps, so a field named t, frame or kind replaces the stamp.
    if (fields.is_object()) {
        for (auto& [k, v] : fields.items())
            e[k] = v;
    }
    if (_file) {
        // Invalid UTF-8 is replaced here, where the default handler would throw. Flushing each
        // line keeps it out of the stdio buffer, where a crash would lose it.
        std::string line = e.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
        std::fwrite(line.data(), 1, line.size(), _file);
        std::fflush(_file);
    }
    if (_keep) _events.push_back(std::move(e));
}

void EventLog::keepInMemory(bool keep) {
    _keep = keep;
    if (!keep) {
        _events.clear();
        _events.shrink_to_fit();
    }
}

// Every condition must hold, so an empty list matches any event.
bool EventLog::matches(const json& event, const std::vector<EventMatch>& m) {
    for (const EventMatch& em : m) {
        const json* v = lookup(event, em.key);
        if (!v) return false;
        if (em.contains) {
            if (fieldText(*v).find(em.value) == std::string::npos) return false;
            continue;
        }
        double want = 0;
        // Numbers compare by value within 1e-6, so "1.50" matches 1.5; a wanted text that is no
        // number falls through to the text comparison.
        if (v->is_number() && parseNumber(em.value, want)) {
            if (std::fabs(v->get<double>() - want) > 1e-6) return false;
            continue;
        }
        if (v->is_boolean()) {
            if ((v->get<bool>() ? "true" : "false") != em.value) return false;
            continue;
        }
        if (fieldText(*v) != em.value) return false;
    }
    return true;
}

// The result points into the event list, so recording another event or turning keeping off can
// invalidate it. A start index past the end gives null.
const json* EventLog::find(std::string_view kind, const std::vector<EventMatch>& m,
                           size_t from) const {
    for (size_t i = from; i < _events.size(); ++i) {
        const json& e = _events[i];
        if (e["kind"].get_ref<const std::string&>() != kind) continue;
        if (matches(e, m)) return &e;
    }
    return nullptr;
}

bool EventLog::logContains(std::string_view text) const {
    for (const json& e : _events) {
        if (e["kind"] != "log") continue;
        if (e["text"].get_ref<const std::string&>().find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace lw::app
