#pragma once
// The check for package identifiers that come from outside (server replies) before they reach
// a store page or the plug-in.
#include <string>
#include <string_view>

namespace lw::app {

/// True when `id` is a dotted identifier of letters, digits and underscores ("com.example.app").
bool isPackageIdentifier(std::string_view id);
/// The app store's page of the app `id` (build setting LW_STORE_PAGE_URL + "?id=" + id); empty
/// when `id` is not a package identifier.
std::string storePageUrl(std::string_view id);

}  // namespace lw::app
