#pragma once
// The checks for package identifiers and channel references that come from outside (server
// replies) before they reach a store page, the browser or the plug-in.
#include <string>
#include <string_view>

namespace lw::app {

/// True when `id` is a dotted identifier of letters, digits and underscores ("com.example.app").
bool isPackageIdentifier(std::string_view id);
/// The app store's page of the app `id` (build setting LW_STORE_PAGE_URL + "?id=" + id); empty
/// when `id` is not a package identifier.
std::string storePageUrl(std::string_view id);
/// True when `id` is a channel id: 1 to 64 letters, digits, '-' and '_'.
bool isChannelId(std::string_view id);
/// The page of the channel `reference`: an http(s) address as it is, a channel id put into the
/// build setting LW_CHANNEL_PAGE_URL at "{id}"; empty for anything else.
std::string channelPageUrl(std::string_view reference);

}  // namespace lw::app
