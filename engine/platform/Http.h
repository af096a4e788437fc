#pragma once
// HTTP on libcurl's multi interface, polled once a frame on the main thread; never blocks.
//
//   auto req = Http::current().postForm(url, {{"package_name", id}, {"os", "android"}});
//   co_await req;                        // in a routine
//   if (req->succeeded()) { JsonValue reply = req->json(); ... }
//
// Only http and https are spoken, also on redirects (at most kMaxRedirects); TLS peers are
// verified. A URL that is not http or https fails at once, without a request.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"
#include "engine/platform/HttpRequest.h"

namespace lw {

class Http : public EngineSystem {
public:
    static constexpr long kMaxRedirects = 3;

    Http();
    ~Http() override;
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    /// The running engine's Http system.
    static Http& current();

    /// GET of bytes, with the default limits or with `limits`.
    std::shared_ptr<HttpRequest> get(std::string url);
    std::shared_ptr<HttpRequest> get(std::string url, const HttpLimits& limits);
    /// POST of `form` as application/x-www-form-urlencoded, fields in the order given.
    std::shared_ptr<HttpRequest> postForm(std::string url, HttpForm form);
    std::shared_ptr<HttpRequest> postForm(std::string url, HttpForm form, const HttpLimits& limits);

    /// The limits of requests made without their own.
    HttpLimits& defaultLimits() { return _defaults; }

    /// Raised for every request asked for, refused ones included (they are already done).
    Event<const HttpRequest&> requested;

    /// Requests still running.
    size_t activeCount() const { return _active.size(); }

    /// Advances every running request as far as it goes without waiting.
    void poll();
    void beginFrame() override { poll(); }
    /// A request in flight answers in real time, whatever the frame time.
    bool waitsOnRealTime() const override { return !_active.empty(); }

    /// `fields` as an application/x-www-form-urlencoded body.
    static std::string encodeForm(const HttpForm& fields);

private:
    std::shared_ptr<HttpRequest> start(HttpMethod method, std::string url, HttpForm form,
                                       const HttpLimits& limits);
    void finish(HttpRequest& req, int curlCode);
    void release(HttpRequest& req);

    void* _multi = nullptr;
    HttpLimits _defaults;
    std::vector<std::shared_ptr<HttpRequest>> _active;
};

}  // namespace lw
