#pragma once
// The information server: its base address, its paths, the forms the app posts and the log
// posts (whose replies are not read).
#include <memory>
#include <string>
#include <string_view>

#include "app/info/ServerInfo.h"
#include "engine/platform/HttpRequest.h"

namespace lw::app {

class InfoServer {
public:
    static constexpr const char* kInitPath = "/rpc/mobile/other/main/init/v2/";
    static constexpr const char* kShowPath = "/rpc/mobile/advertise/show";
    static constexpr const char* kClickPath = "/rpc/mobile/advertise/click";
    static constexpr const char* kEventPath = "/rpc/mobile/advertise/event";
    static constexpr const char* kOs = "android";

    /// The base address in use: the one set, else the build setting LW_INFO_SERVER.
    static const std::string& baseUrl();
    /// Uses `url` (http or https, no trailing slash needed) from now on; false with the reason
    /// in `why` when it is not a web address.
    static bool setBaseUrl(std::string_view url, std::string* why = nullptr);
    /// Back to the build setting.
    static void resetBaseUrl();
    /// baseUrl() + `path`.
    static std::string url(std::string_view path);

    /// The form of the init request: package, os, language.
    static HttpForm initForm(int is_korean);

    /// The log post of a promotion shown or clicked; null when that pair is not logged
    /// (Show: Home and Popup; Click: Youtube, More and Popup).
    static std::shared_ptr<HttpRequest> set_log(info::Log::Type type, info::Log::Kind kind,
                                                const std::string& packageName);
    /// The log post of an event notice shown or clicked (`type` "show" or "click").
    static std::shared_ptr<HttpRequest> set_event_log(const std::string& eventName,
                                                      const std::string& type);

    /// The limits of the small posts: short time-outs, a small reply.
    static HttpLimits requestLimits();
    /// Test hook: the limits of every request from now on (zero resets to requestLimits()).
    static void setRequestLimits(const HttpLimits* limits);
};

}  // namespace lw::app
