/*
 * Runs HTTP transfers on one libcurl multi handle, driven from the frame loop. start() checks the
 * URL, sets up an easy handle that points into the request, and puts the request in _active.
 * poll() moves the transfers on, and libcurl calls HttpCallbacks meanwhile to fill in body and
 * progress. When a transfer ends, finish() turns curl's result and the HTTP status into Done or
 * Error, and release() gives up the handle. The raw pointers libcurl holds stay valid because
 * _active owns the request until then.
 */
#include "engine/platform/Http.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include <curl/curl.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/WebUrl.h"

namespace lw {

namespace {
constexpr const char* kWebProtocols = "http,https";
constexpr long kMillisPerSecond = 1000;
constexpr long kStatusOkFirst = 200;
constexpr long kStatusOkEnd = 300;
// Larger reads let one poll drain a whole loopback or LAN burst.
constexpr long kReceiveBufferBytes = 256 * 1024;

CURLM* multi(void* m) {
    return static_cast<CURLM*>(m);
}
CURL* easy(void* e) {
    return static_cast<CURL*>(e);
}

// curl_global_init sets up state for the whole process; call_once keeps this to one run however
// many Http objects are made.
void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// At least 1 ms, because libcurl takes a whole-request time-out of 0 as no time-out at all. 2.5 s
// gives 2500; 0.0004 s rounds to 0 and becomes 1.
long millis(float seconds) {
    return std::max(1L, std::lround(static_cast<double>(seconds) * kMillisPerSecond));
}

std::string overCap(size_t cap) {
    return "body over the cap of " + std::to_string(cap) + " bytes";
}

bool formSafe(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' ||
           c == '-' || c == '.' || c == '_';
}

// Writes bytes outside the form set as two hex digits, so "a b&c" becomes "a+b%26c". The unsigned
// type matters: a negative char would index outside kHex.
void appendEncoded(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : s) {
        if (formSafe(c)) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        }
    }
}

}  // namespace

// libcurl's callbacks, which fill in the request while it runs.
struct HttpCallbacks {
    static size_t write(char* data, size_t size, size_t count, void* user) {
        auto& req = *static_cast<HttpRequest*>(user);
        const size_t n = size * count;
        if (req._body.size() + n > req._limits.maxBodyBytes) {
            // curl reports the abort as a plain write error; the flag lets finish() name the cap
            // as the reason.
            req._overCap = true;
            return 0;  // less than given aborts the transfer
        }
        if (req._body.empty()) {
            curl_off_t length = -1;
            if (curl_easy_getinfo(easy(req._easy), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) ==
                    CURLE_OK &&
                length > 0) {
                // The announced length spares regrowing the body, but it comes from the server, so
                // the cap bounds what is reserved.
                req._body.reserve(std::min(static_cast<size_t>(length), req._limits.maxBodyBytes));
            }
        }
        req._body.insert(req._body.end(), data, data + n);
        return n;
    }
    static int progress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
        auto& req = *static_cast<HttpRequest*>(user);
        // total is 0 while the body's length is unknown; progress then keeps its last value.
        if (total > 0) {
            req._progress =
                std::clamp(static_cast<float>(static_cast<double>(now) / total), 0.f, 1.f);
        }
        return 0;
    }
};

// The curl handle is not freed here: release() does that, and _active holds a running request
// until then.
HttpRequest::~HttpRequest() = default;

void HttpRequest::fail(std::string why) {
    _state = HttpState::Error;
    _error = std::move(why);
}

Http::Http() {
    globalInit();
    _multi = curl_multi_init();
    if (!_multi) Log::error("http: cannot start libcurl");
}

Http::~Http() {
    // Easy handles must leave the multi handle before it is cleaned up. A caller that still holds
    // a request finds it ended with Error, not Running for good.
    for (auto& req : _active) {
        release(*req);
        req->fail("the engine shut down");
    }
    _active.clear();
    if (_multi) curl_multi_cleanup(multi(_multi));
}

Http& Http::current() {
    return Engine::current().system<Http>();
}

std::shared_ptr<HttpRequest> Http::get(std::string url) {
    return start(HttpMethod::Get, std::move(url), {}, _defaults);
}

std::shared_ptr<HttpRequest> Http::get(std::string url, const HttpLimits& limits) {
    return start(HttpMethod::Get, std::move(url), {}, limits);
}

std::shared_ptr<HttpRequest> Http::postForm(std::string url, HttpForm form) {
    return start(HttpMethod::Post, std::move(url), std::move(form), _defaults);
}

std::shared_ptr<HttpRequest> Http::postForm(std::string url, HttpForm form,
                                            const HttpLimits& limits) {
    return start(HttpMethod::Post, std::move(url), std::move(form), limits);
}

std::string Http::encodeForm(const HttpForm& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        appendEncoded(out, name);
        out += '=';
        appendEncoded(out, value);
    }
    return out;
}

std::shared_ptr<HttpRequest> Http::start(HttpMethod method, std::string url, HttpForm form,
                                         const HttpLimits& limits) {
    // The constructor is private and open to Http as a friend; std::make_shared could not reach
    // it.
    std::shared_ptr<HttpRequest> req(new HttpRequest());
    req->_method = method;
    req->_url = std::move(url);
    req->_form = std::move(form);
    req->_limits = limits;

    std::string why;
    CURL* e = nullptr;
    if (!WebUrl::isWeb(req->_url, &why)) {
        req->fail(why);
    } else if (!_multi || !(e = curl_easy_init())) {
        req->fail("cannot start libcurl");
    }
    // A refused request reaches the listeners and the caller already done. It does not enter
    // _active, so poll() has nothing to do for it.
    if (req->isDone()) {
        Log::warning("http: " + req->_url + " refused: " + req->_error);
        requested.invoke(*req);
        return req;
    }

    req->_easy = e;
    req->_curlError.assign(CURL_ERROR_SIZE, '\0');
    curl_easy_setopt(e, CURLOPT_URL, req->_url.c_str());
    // poll() gets back from a finished easy handle to its request through this pointer.
    curl_easy_setopt(e, CURLOPT_PRIVATE, req.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, req->_curlError.data());
    // Keeps libcurl from using signals for time-outs, which do not suit a program with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, kWebProtocols);
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, kWebProtocols);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, millis(limits.connectTimeoutSeconds));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, millis(limits.timeoutSeconds));
    // The cap is a size_t and curl's type is signed: without the clamp the largest size_t would
    // turn into -1.
    const auto capForCurl = static_cast<curl_off_t>(
        std::min<size_t>(limits.maxBodyBytes, std::numeric_limits<curl_off_t>::max()));
    // Refuses a body announced as too large before it is received. Where no length is announced,
    // or the cap is 0, which curl reads as no limit, the check in the write callback holds the
    // cap.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, capForCurl);
    curl_easy_setopt(e, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &HttpCallbacks::write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, req.get());
    // libcurl calls the progress function only with NOPROGRESS off.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &HttpCallbacks::progress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, req.get());
    if (method == HttpMethod::Post) {
        req->_postBody = encodeForm(req->_form);
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // libcurl does not copy POSTFIELDS, so the body must live in the request, unchanged, until
        // release().
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, req->_postBody.c_str());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(req->_postBody.size()));
    }
    if (CURLMcode rc = curl_multi_add_handle(multi(_multi), e); rc != CURLM_OK) {
        // The request is not in _active yet, so its handle has to be given up here.
        release(*req);
        req->fail(std::string("cannot start the request: ") + curl_multi_strerror(rc));
        requested.invoke(*req);
        return req;
    }
    _active.push_back(req);
    requested.invoke(*req);
    return req;
}

void Http::poll() {
    if (_active.empty()) return;
    int running = 0;
    curl_multi_perform(multi(_multi), &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi(_multi), &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        void* owner = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &owner);
        // finish() removes the easy handle, after which msg may no longer be read; the result is
        // therefore passed by value. _active is left alone until the loop ends.
        if (owner) finish(*static_cast<HttpRequest*>(owner), msg->data.result);
    }
    // Requests are kept alive here until done, so a caller may drop its pointer (a log post).
    std::erase_if(_active, [](const std::shared_ptr<HttpRequest>& r) { return r->isDone(); });
}

void Http::finish(HttpRequest& req, int curlCode) {
    long status = 0;
    curl_easy_getinfo(easy(req._easy), CURLINFO_RESPONSE_CODE, &status);
    req._status = static_cast<int>(status);
    const auto code = static_cast<CURLcode>(curlCode);
    // Both the status and this text must be taken before release(), which frees the handle and
    // clears the buffer.
    std::string detail =
        req._curlError.empty() ? std::string() : std::string(req._curlError.data());
    release(req);
    req._progress = 1;
    // Tested first, since a body cut off by the write callback also comes with a curl error and
    // would otherwise get that error's text.
    if (req._overCap || code == CURLE_FILESIZE_EXCEEDED) {
        req.fail(overCap(req._limits.maxBodyBytes));
    } else if (code != CURLE_OK) {
        req.fail(detail.empty() ? curl_easy_strerror(code) : detail);
    } else if (status < kStatusOkFirst || status >= kStatusOkEnd) {
        // A 404 is a completed transfer to curl and arrives as CURLE_OK, so the status decides
        // here; the body received stays readable.
        req.fail("HTTP " + std::to_string(status));
    } else {
        req._state = HttpState::Done;
    }
}

void Http::release(HttpRequest& req) {
    // A null handle marks a request already released, so a second call does nothing. The buffers
    // are cleared last because the handle points into them.
    if (!req._easy) return;
    curl_multi_remove_handle(multi(_multi), easy(req._easy));
    curl_easy_cleanup(easy(req._easy));
    req._easy = nullptr;
    req._postBody.clear();
    req._curlError.clear();
}

}  // namespace lw
