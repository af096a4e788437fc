#include "app/native/PackageIdentifier.h"

#include "engine/platform/SystemInfo.h"

namespace lw::app {

bool isPackageIdentifier(std::string_view id) {
    return SystemInfo::isValidPackageId(id);
}

std::string storePageUrl(std::string_view id) {
    if (!isPackageIdentifier(id)) return "";
    return std::string(LW_STORE_PAGE_URL) + "?id=" + std::string(id);
}

}  // namespace lw::app
