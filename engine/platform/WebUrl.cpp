/*
 * Decides whether a string may leave the program as a web address. Byte tests come first, then
 * libcurl parses the text, and scheme and host are read back from the parsed handle. The first
 * test that fails stores its reason and ends the check.
 */
#include "engine/platform/WebUrl.h"

#include <memory>

#include <curl/curl.h>

namespace lw {

namespace {
struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

bool fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

// Spaces and control bytes would let one string read as two arguments or two header lines.
bool hasUnsafeByte(std::string_view url) {
    for (unsigned char c : url) {
        if (c <= ' ' || c == 0x7f) return true;
    }
    return false;
}
}  // namespace

bool WebUrl::isWeb(std::string_view url, std::string* why) {
    if (url.empty()) return fail(why, "empty URL");
    if (hasUnsafeByte(url)) return fail(why, "URL holds a space or a control character");
    std::unique_ptr<CURLU, UrlDeleter> u(curl_url());
    if (!u) return fail(why, "out of memory");
    std::string text(url);
    if (CURLUcode rc = curl_url_set(u.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME);
        rc != CURLUE_OK) {
        return fail(why, std::string("malformed URL (") + curl_url_strerror(rc) + ")");
    }
    char* scheme = nullptr;
    if (curl_url_get(u.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || !scheme) {
        return fail(why, "URL has no scheme");
    }
    // Copied so that libcurl's buffer can be freed before the test that may return.
    std::string s(scheme);
    curl_free(scheme);
    if (s != "http" && s != "https") return fail(why, "only http and https URLs are allowed");
    char* host = nullptr;
    if (curl_url_get(u.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK || !host || !*host) {
        if (host) curl_free(host);
        return fail(why, "URL has no host");
    }
    curl_free(host);
    return true;
}

}  // namespace lw
