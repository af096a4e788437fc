#pragma once
// An HTTP server on the loopback interface, on a free port, for the length of a test.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace lw::test {

class LoopbackServer {
public:
    static constexpr const char* kHost = "127.0.0.1";

    LoopbackServer() : _server(std::make_unique<httplib::Server>()) {}
    /// Speaks https with `cert` and `key` (the server keeps its own references).
    LoopbackServer(X509* cert, EVP_PKEY* key)
        : _server(std::make_unique<httplib::SSLServer>(cert, key)), _scheme("https") {}
    ~LoopbackServer() { stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& server() { return *_server; }

    /// Binds a free port (listening from then on) and serves on a thread; set routes before.
    void start() {
        _port = _server->bind_to_any_port(kHost);
        _thread = std::thread([this] { _server->listen_after_bind(); });
        // stop() before the accept loop runs would be lost and leave the thread serving.
        while (!_server->is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void stop() {
        _stopping = true;
        _server->stop();
        if (_thread.joinable()) _thread.join();
    }
    /// True once stop() began: handlers that stall watch it so the server can end.
    bool stopping() const { return _stopping; }
    /// Sleeps up to `limit`, returning early when the server stops.
    void stall(std::chrono::milliseconds limit) const {
        auto end = std::chrono::steady_clock::now() + limit;
        while (!_stopping && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    int port() const { return _port; }
    std::string url(const std::string& path) const {
        return _scheme + "://" + std::string(kHost) + ":" + std::to_string(_port) + path;
    }

private:
    std::unique_ptr<httplib::Server> _server;
    std::string _scheme = "http";
    std::thread _thread;
    std::atomic<bool> _stopping = false;
    int _port = 0;
};

}  // namespace lw::test
