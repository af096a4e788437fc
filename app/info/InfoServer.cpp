/*
 * Builds the addresses, forms and limits of posts to one server and sends the log posts through
 * Http::current(). The base address and the limits can be replaced at run time. Both overrides
 * live in function-local statics shared by the whole process, and they are consulted on each call,
 * so a change applies from the next request built.
 */
#include "app/info/InfoServer.h"

#include <optional>

#include "engine/platform/Http.h"
#include "engine/platform/SystemInfo.h"
#include "engine/platform/WebUrl.h"

namespace lw::app {

namespace {
constexpr float kConnectTimeoutSeconds = 5;
constexpr float kTimeoutSeconds = 10;
constexpr size_t kMaxReplyBytes = size_t{256} << 10;

// Empty means that no address was set; baseUrl() then falls back to the build setting.
std::string& chosenBase() {
    static std::string base;
    return base;
}

std::optional<HttpLimits>& chosenLimits() {
    static std::optional<HttpLimits> limits;
    return limits;
}

const char* flag(bool on) {
    return on ? "1" : "0";
}
}  // namespace

// The reference is to static storage, and its text can change with a later setBaseUrl or
// resetBaseUrl; copy it if it must last.
const std::string& InfoServer::baseUrl() {
    static const std::string built = LW_INFO_SERVER;
    return chosenBase().empty() ? built : chosenBase();
}

bool InfoServer::setBaseUrl(std::string_view url, std::string* why) {
    std::string u(url);
    // The path constants begin with a slash, so a base that ends in "//" loses both and url()
    // joins the two with exactly one.
    while (!u.empty() && u.back() == '/')
        u.pop_back();
    // A refused address leaves the one in use unchanged.
    if (!WebUrl::isWeb(u, why)) return false;
    chosenBase() = std::move(u);
    return true;
}

void InfoServer::resetBaseUrl() {
    chosenBase().clear();
}

std::string InfoServer::url(std::string_view path) {
    return baseUrl() + std::string(path);
}

HttpLimits InfoServer::requestLimits() {
    if (chosenLimits()) return *chosenLimits();
    HttpLimits l;
    l.connectTimeoutSeconds = kConnectTimeoutSeconds;
    l.timeoutSeconds = kTimeoutSeconds;
    l.maxBodyBytes = kMaxReplyBytes;
    return l;
}

void InfoServer::setRequestLimits(const HttpLimits* limits) {
    if (limits) {
        // Stored as a copy, so the caller's object need not outlive this call.
        chosenLimits() = *limits;
    } else {
        chosenLimits().reset();
    }
}

HttpForm InfoServer::initForm(int is_korean) {
    // Only 1, the value of Language::Korean, gives "korean"; 2, 3 and other values give "english".
    return {{"package_name", SystemInfo::packageId()},
            {"os", kOs},
            {"language", is_korean == 1 ? "korean" : "english"}};
}

std::shared_ptr<HttpRequest> InfoServer::set_log(info::Log::Type type, info::Log::Kind kind,
                                                 const std::string& packageName) {
    using L = info::Log;
    HttpForm form = {{"package", SystemInfo::packageId()},
                     {"country", std::string(SystemInfo::countryWord())},
                     {"os", kOs}};
    const char* path = nullptr;
    bool home = false;
    // Each accepted pair sets exactly one of home and popup to "1": a More click sends home 1 and
    // popup 0, a Popup click the reverse. A Youtube click sends the word "youtube" and ignores
    // packageName. Callers must expect null for the other pairs.
    if (type == L::Click) {
        if (kind != L::Youtube && kind != L::More && kind != L::Popup) return nullptr;
        form.emplace_back("click_package", kind == L::Youtube ? "youtube" : packageName);
        path = kClickPath;
        home = kind == L::Youtube || kind == L::More;
    } else {
        if (kind != L::Home && kind != L::Popup) return nullptr;
        form.emplace_back("popup_package", packageName);
        path = kShowPath;
        home = kind == L::Home;
    }
    form.emplace_back("home", flag(home));
    form.emplace_back("list", "0");
    form.emplace_back("banner", "0");
    form.emplace_back("popup", flag(kind == L::Popup));
    return Http::current().postForm(url(path), std::move(form), requestLimits());
}

std::shared_ptr<HttpRequest> InfoServer::set_event_log(const std::string& eventName,
                                                       const std::string& type) {
    HttpForm form = {{"package", SystemInfo::packageId()},
                     {"country", std::string(SystemInfo::countryWord())},
                     {"os", kOs},
                     {"event_name", eventName},
                     {"type", type}};
    return Http::current().postForm(url(kEventPath), std::move(form), requestLimits());
}

}  // namespace lw::app
