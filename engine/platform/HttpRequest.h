#pragma once
// One HTTP request made through Http: its state, status, body, error text and progress.
// Routines await it: `auto req = http.get(url); co_await req;`.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/JsonValue.h"

namespace lw {

enum class HttpMethod { Get, Post };
enum class HttpState { Running, Done, Error };

/// Form fields, sent in this order.
using HttpForm = std::vector<std::pair<std::string, std::string>>;

/// Limits of one request. Defaults: connect 10 s, whole request 30 s, body 8 MiB.
struct HttpLimits {
    static constexpr float kDefaultConnectTimeout = 10;
    static constexpr float kDefaultTimeout = 30;
    static constexpr size_t kDefaultMaxBodyBytes = size_t{8} << 20;

    float connectTimeoutSeconds = kDefaultConnectTimeout;
    float timeoutSeconds = kDefaultTimeout;
    size_t maxBodyBytes = kDefaultMaxBodyBytes;
};

class HttpRequest {
public:
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    ~HttpRequest();

    HttpMethod method() const { return _method; }
    const std::string& url() const { return _url; }
    /// The form fields of a POST, in the order sent (empty for a GET).
    const HttpForm& form() const { return _form; }
    const HttpLimits& limits() const { return _limits; }

    HttpState state() const { return _state; }
    /// Finished, well or not: what routines wait for.
    bool isDone() const { return _state != HttpState::Running; }
    /// Finished with a 2xx status and a whole body.
    bool succeeded() const { return _state == HttpState::Done; }
    /// The HTTP status of the last response (0 when none arrived).
    int status() const { return _status; }
    /// The received bytes (also for an HTTP error status; partial after a transport error).
    const std::vector<uint8_t>& body() const { return _body; }
    std::string_view text() const {
        return {reinterpret_cast<const char*>(_body.data()), _body.size()};
    }
    /// What went wrong (empty unless the state is Error).
    const std::string& error() const { return _error; }
    /// Downloaded share of the body, 0 to 1; 1 once the request is done, well or not.
    float progress() const { return _progress; }
    /// The body read as JSON (not valid, with the parser's error, when it is not JSON).
    JsonValue json() const { return JsonValue::parse(text()); }

private:
    friend class Http;
    friend struct HttpCallbacks;
    HttpRequest() = default;
    void fail(std::string why);

    HttpMethod _method = HttpMethod::Get;
    std::string _url;
    HttpForm _form;
    HttpLimits _limits;
    HttpState _state = HttpState::Running;
    int _status = 0;
    std::vector<uint8_t> _body;
    std::string _error;
    float _progress = 0;

    // Transfer state, owned by Http while the request runs.
    void* _easy = nullptr;
    std::string _postBody;
    std::vector<char> _curlError;
    bool _overCap = false;
};

}  // namespace lw
