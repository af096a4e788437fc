#include "app/native/PackageIdentifier.h"

namespace lw::app {

namespace {
constexpr size_t kMaxPackageIdLength = 255;

bool identifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
}  // namespace

bool isPackageIdentifier(std::string_view id) {
    if (id.empty() || id.size() > kMaxPackageIdLength) return false;
    bool segmentEmpty = true;
    for (char c : id) {
        if (c == '.') {
            if (segmentEmpty) return false;
            segmentEmpty = true;
        } else if (identifierChar(c)) {
            segmentEmpty = false;
        } else {
            return false;
        }
    }
    return !segmentEmpty;
}

std::string storePageUrl(std::string_view id) {
    if (!isPackageIdentifier(id)) return "";
    return std::string(LW_STORE_PAGE_URL) + "?id=" + std::string(id);
}

}  // namespace lw::app
