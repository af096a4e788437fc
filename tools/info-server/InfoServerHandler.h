#pragma once
// The development information server: the four paths of the app's information server, the
// init reply from a JSON file, the pictures it names, a JSON line per received form, and
// modes that fail, stall or answer broken JSON.
//
//   httplib::Server http;
//   InfoServerHandler handler(config);
//   handler.install(http);
//
// LoopbackInfoServer runs the same handler on a free loopback port in a thread, for tests.
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace lw::tools {

enum class ServerMode {
    Normal,  // answer as configured
    Fail,    // HTTP 500 on every path
    Stall,   // hold every request until released or kStallSeconds pass
    Broken,  // init reply that is not valid JSON
};

/// A form received by the server, fields in the order sent.
struct ReceivedForm {
    std::string path;
    std::vector<std::pair<std::string, std::string>> fields;
    /// The value of `key` ("" when absent).
    std::string get(const std::string& key) const;
};

struct InfoServerConfig {
    /// The init reply. "{server}" in it becomes the server's base address; a missing "time"
    /// is filled with the server's clock (Unix milliseconds).
    std::string replyText;
    /// Where GET /pictures/NAME reads NAME from.
    std::filesystem::path picturesDir;
    /// Each received form is appended here as a JSON line; "-": standard output; empty: nowhere.
    std::string formsFile;
};

class InfoServerHandler {
public:
    static constexpr const char* kPicturesPath = "/pictures/";
    static constexpr double kStallSeconds = 600;

    explicit InfoServerHandler(InfoServerConfig config);
    ~InfoServerHandler();
    InfoServerHandler(const InfoServerHandler&) = delete;
    InfoServerHandler& operator=(const InfoServerHandler&) = delete;

    /// Reads a reply file; false, with the reason in `error`, when it is missing or not JSON.
    static bool readReply(const std::filesystem::path& file, std::string& text, std::string& error);

    /// Registers the paths on `server`.
    void install(httplib::Server& server);

    /// The base address that "{server}" stands for (http://host:port).
    void setBaseUrl(std::string base);
    void setMode(ServerMode mode);
    ServerMode mode() const;
    void setReply(std::string replyText);
    /// Wakes every stalled request (they then answer as in Normal mode).
    void releaseStalls();

    /// Stalls no more, from now on (the server is stopping).
    void shutdown();

    std::vector<ReceivedForm> forms() const;
    /// Forms received on `path`.
    std::vector<ReceivedForm> forms(const std::string& path) const;
    /// Number of GET requests for pictures.
    int pictureRequests() const;

private:
    std::string initReply() const;
    void record(ReceivedForm form);
    bool stall();

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    InfoServerConfig _config;
    std::string _base;
    ServerMode _mode = ServerMode::Normal;
    uint64_t _stallGeneration = 0;
    bool _stopping = false;
    std::vector<ReceivedForm> _forms;
    int _pictureRequests = 0;
    std::FILE* _formsOut = nullptr;
};

/// The handler on a free loopback port, served from a thread until stopped.
class LoopbackInfoServer {
public:
    explicit LoopbackInfoServer(InfoServerConfig config);
    ~LoopbackInfoServer();
    LoopbackInfoServer(const LoopbackInfoServer&) = delete;
    LoopbackInfoServer& operator=(const LoopbackInfoServer&) = delete;

    /// "http://127.0.0.1:PORT".
    const std::string& baseUrl() const { return _base; }
    int port() const { return _port; }
    InfoServerHandler& handler() { return *_handler; }
    void stop();

private:
    std::unique_ptr<httplib::Server> _server;
    std::unique_ptr<InfoServerHandler> _handler;
    std::thread _thread;
    std::string _base;
    int _port = 0;
};

/// Decodes an application/x-www-form-urlencoded body, keeping the field order.
std::vector<std::pair<std::string, std::string>> decodeForm(const std::string& body);

}  // namespace lw::tools
