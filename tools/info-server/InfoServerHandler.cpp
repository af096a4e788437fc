/*
 * Answers the app's requests with configured or deliberately bad replies and remembers what was
 * sent. A POST is decoded and recorded, may be held in stall(), and is then answered according to
 * the mode; picture requests are counted and take the same stall and fail steps. The state shared
 * between request threads and the controlling thread is guarded by _mutex, while _wake lets
 * releaseStalls() and shutdown() end a wait early. LoopbackInfoServer ties the handler to a server
 * thread and fixes the order of starting and stopping.
 */
#include "InfoServerHandler.h"

#include <chrono>
#include <fstream>
#include <sstream>

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace lw::tools {

namespace {
constexpr const char* kInitPath = "/rpc/mobile/other/main/init/v2/";
constexpr const char* kLogPaths[] = {"/rpc/mobile/advertise/show", "/rpc/mobile/advertise/click",
                                     "/rpc/mobile/advertise/event"};
constexpr const char* kServerToken = "{server}";
// Ends in the middle of a string, so a JSON parser has to reject it.
constexpr const char* kBrokenReply = R"({"time": 1, "status_info": {"language": "kor)";
constexpr int kStatusFail = 500;
constexpr int kStatusNotFound = 404;
constexpr size_t kMaxPictureName = 128;

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes form encoding: "a+b%21" becomes "a b!". A '%' without two hex digits after it is kept as
// it stands, so malformed input never fails.
std::string decodePart(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 &&
                   hexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The route's pattern also matches slashes, so the name is checked here before it is joined to the
// pictures folder. With no separators and no leading dot, neither a subfolder nor ".." can be
// named.
bool plainPictureName(const std::string& name) {
    if (name.empty() || name.size() > kMaxPictureName || name.front() == '.') return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

int64_t nowMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

// Splits on '&' and the first '=' before decoding, so an encoded separator stays part of its
// value: "a=1%262&&b" gives ("a", "1&2") and ("b", ""). Empty parts are skipped, and repeated keys
// are all kept.
std::vector<std::pair<std::string, std::string>> decodeForm(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> out;
    size_t start = 0;
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        std::string part = body.substr(start, end - start);
        if (!part.empty()) {
            size_t eq = part.find('=');
            if (eq == std::string::npos) {
                out.emplace_back(decodePart(part), "");
            } else {
                out.emplace_back(decodePart(part.substr(0, eq)), decodePart(part.substr(eq + 1)));
            }
        }
        start = end + 1;
    }
    return out;
}

// The first field wins when a key was sent more than once.
std::string ReceivedForm::get(const std::string& key) const {
    for (const auto& [k, v] : fields) {
        if (k == key) return v;
    }
    return "";
}

InfoServerHandler::InfoServerHandler(InfoServerConfig config) : _config(std::move(config)) {
    if (_config.formsFile == "-") {
        _formsOut = stdout;
    } else if (!_config.formsFile.empty()) {
        // Append mode keeps the lines of earlier runs. If the file can't be opened, the pointer
        // stays null and record() keeps forms in memory only.
        _formsOut = std::fopen(_config.formsFile.c_str(), "a");
    }
}

InfoServerHandler::~InfoServerHandler() {
    shutdown();
    // stdout belongs to the process, so only a file opened by the constructor is closed.
    if (_formsOut && _formsOut != stdout) std::fclose(_formsOut);
}

// `text` is already overwritten when the JSON check fails, so callers must go by the return value.
bool InfoServerHandler::readReply(const std::filesystem::path& file, std::string& text,
                                  std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file.string();
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    if (!nlohmann::json::accept(text)) {
        error = file.string() + " is not JSON";
        return false;
    }
    return true;
}

void InfoServerHandler::setBaseUrl(std::string base) {
    std::lock_guard lock(_mutex);
    _base = std::move(base);
}

void InfoServerHandler::setMode(ServerMode mode) {
    std::lock_guard lock(_mutex);
    _mode = mode;
}

ServerMode InfoServerHandler::mode() const {
    std::lock_guard lock(_mutex);
    return _mode;
}

void InfoServerHandler::setReply(std::string replyText) {
    std::lock_guard lock(_mutex);
    _config.replyText = std::move(replyText);
}

// Raising the generation frees just the requests waiting now: one that began waiting at 3 sees 4
// and leaves. The mode is unchanged, so a later request in Stall mode waits again.
void InfoServerHandler::releaseStalls() {
    {
        std::lock_guard lock(_mutex);
        ++_stallGeneration;
    }
    _wake.notify_all();
}

void InfoServerHandler::shutdown() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
}

std::vector<ReceivedForm> InfoServerHandler::forms() const {
    std::lock_guard lock(_mutex);
    return _forms;
}

std::vector<ReceivedForm> InfoServerHandler::forms(const std::string& path) const {
    std::vector<ReceivedForm> out;
    // forms() takes the lock itself and returns a copy. The mutex isn't recursive, so it must not
    // be held here, and moving out of the copy leaves the stored forms intact.
    for (ReceivedForm& f : forms()) {
        if (f.path == path) out.push_back(std::move(f));
    }
    return out;
}

int InfoServerHandler::pictureRequests() const {
    std::lock_guard lock(_mutex);
    return _pictureRequests;
}

// Copies the text and base under the lock, then does the replacing and parsing without it, so
// other requests aren't held up.
std::string InfoServerHandler::initReply() const {
    std::string text;
    std::string base;
    {
        std::lock_guard lock(_mutex);
        text = _config.replyText;
        base = _base;
    }
    for (size_t at = text.find(kServerToken); at != std::string::npos;
         at = text.find(kServerToken, at + base.size())) {
        // The search resumes after the inserted base, so the replacement is never scanned again.
        text.replace(at, std::char_traits<char>::length(kServerToken), base);
    }
    // Parsing without exceptions turns bad text into a discarded value, which isn't an object, so
    // the text goes out unchanged. Text that already has "time" also keeps its exact formatting;
    // only a filled-in reply is dumped anew, with its key order preserved.
    nlohmann::ordered_json reply = nlohmann::ordered_json::parse(text, nullptr, false);
    if (reply.is_object() && !reply.contains("time")) {
        reply["time"] = nowMillis();
        return reply.dump();
    }
    return text;
}

void InfoServerHandler::record(ReceivedForm form) {
    // Holding the lock across the file write keeps lines from parallel requests whole and in the
    // same order as _forms.
    std::lock_guard lock(_mutex);
    if (_formsOut) {
        nlohmann::ordered_json line;
        line["path"] = form.path;
        nlohmann::ordered_json fields = nlohmann::ordered_json::object();
        for (const auto& [k, v] : form.fields)
            fields[k] = v;
        line["form"] = fields;
        std::fputs((line.dump() + "\n").c_str(), _formsOut);
        // Flushed per form so that a reader following the file sees it at once.
        std::fflush(_formsOut);
    }
    _forms.push_back(std::move(form));
}

// Returns whether the request was held. The wait gives up the mutex, so other requests and
// setMode() carry on meanwhile; setMode() alone doesn't wake a waiter.
bool InfoServerHandler::stall() {
    std::unique_lock lock(_mutex);
    if (_mode != ServerMode::Stall || _stopping) return false;
    uint64_t generation = _stallGeneration;
    // The predicate guards against spurious wake-ups and a shutdown that comes before the wait
    // starts.
    _wake.wait_for(lock, std::chrono::duration<double>(kStallSeconds),
                   [&] { return _stallGeneration != generation || _stopping; });
    return true;
}

// The routes capture `this`, so the handler must outlive any request the server is still serving.
void InfoServerHandler::install(httplib::Server& server) {
    auto answerPost = [this](const httplib::Request& req, httplib::Response& res, bool isInit) {
        // Recorded before the stall and the failure, so tests can see a form whose request is held
        // or refused.
        record({req.path, decodeForm(req.body)});
        stall();
        // Read after the stall, so a mode set while the request was held decides its answer.
        ServerMode m = mode();
        if (m == ServerMode::Fail) {
            res.status = kStatusFail;
            res.set_content("failing on purpose", "text/plain");
            return;
        }
        if (!isInit) {
            res.set_content(R"({"result": "ok"})", "application/json");
            return;
        }
        res.set_content(m == ServerMode::Broken ? kBrokenReply : initReply(), "application/json");
    };
    // The lambda is captured by value because the local answerPost is gone once install() returns.
    server.Post(kInitPath, [answerPost](const httplib::Request& req, httplib::Response& res) {
        answerPost(req, res, true);
    });
    for (const char* path : kLogPaths) {
        server.Post(path, [answerPost](const httplib::Request& req, httplib::Response& res) {
            answerPost(req, res, false);
        });
    }
    server.Get(R"(/pictures/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
        {
            std::lock_guard lock(_mutex);
            ++_pictureRequests;
        }
        stall();
        if (mode() == ServerMode::Fail) {
            res.status = kStatusFail;
            return;
        }
        std::string name = req.matches[1];
        std::ifstream in;
        if (plainPictureName(name)) in.open(_config.picturesDir / name, std::ios::binary);
        if (!in.is_open()) {
            res.status = kStatusNotFound;
            res.set_content("no such picture", "text/plain");
            return;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        res.set_content(ss.str(), "image/png");
    });
}

LoopbackInfoServer::LoopbackInfoServer(InfoServerConfig config)
    : _server(std::make_unique<httplib::Server>()),
      _handler(std::make_unique<InfoServerHandler>(std::move(config))) {
    _handler->install(*_server);
    // One request per connection, so that stopping never waits for an idle keep-alive.
    _server->set_keep_alive_max_count(1);
    // Binding happens before the thread starts, so the port is known and the base address is in
    // place before the first request is served.
    _port = _server->bind_to_any_port("127.0.0.1");
    _base = "http://127.0.0.1:" + std::to_string(_port);
    _handler->setBaseUrl(_base);
    _thread = std::thread([this] { _server->listen_after_bind(); });
    // stop() is ignored until the accept loop runs, so wait for it.
    while (!_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackInfoServer::~LoopbackInfoServer() {
    stop();
}

// A second call, such as the destructor's after an explicit stop, finds no joinable thread and
// returns.
void LoopbackInfoServer::stop() {
    if (!_thread.joinable()) return;
    // Held requests must be woken first, or the join could wait for them for up to kStallSeconds.
    _handler->shutdown();
    _server->stop();
    _thread.join();
}

}  // namespace lw::tools
