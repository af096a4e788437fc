/*
 * Turns outside references into page addresses, with an empty string as the answer for whatever
 * fails its check, so callers must test for it before opening anything.
 */
#include "app/native/PackageIdentifier.h"

#include "engine/platform/SystemInfo.h"
#include "engine/platform/WebUrl.h"

namespace lw::app {

bool isPackageIdentifier(std::string_view id) {
    return SystemInfo::isValidPackageId(id);
}

std::string storePageUrl(std::string_view id) {
    if (!isPackageIdentifier(id)) return "";
    return std::string(LW_STORE_PAGE_URL) + "?id=" + std::string(id);
}

bool isChannelId(std::string_view id) {
    constexpr size_t kMaxChannelId = 64;
    if (id.empty() || id.size() > kMaxChannelId) return false;
    // The allowed characters need no escaping in a web address, so channelPageUrl can insert the
    // id unchanged.
    for (char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

std::string channelPageUrl(std::string_view reference) {
    if (WebUrl::isWeb(reference)) return std::string(reference);
    if (!isChannelId(reference)) return "";
    std::string url = LW_CHANNEL_PAGE_URL;
    // With a setting that ends in "channel/{id}", the id "abc_1" gives "channel/abc_1"; the 4
    // below is the length of "{id}". A setting without the marker yields an empty string.
    const size_t at = url.find("{id}");
    if (at == std::string::npos) return "";
    url.replace(at, 4, reference);
    return url;
}

}  // namespace lw::app
