/*
 * Records every bridge call through recordNativeCall, then carries it out with the browser or from
 * the build settings. Store and channel references are first turned into an address by
 * storePageUrl and channelPageUrl; web addresses go to UrlOpener as given. The intro video has
 * nothing to play, so its end is raised straight away through the NativeEvent base.
 */
#include "app/native/DesktopNativeManager.h"

#include "app/native/PackageIdentifier.h"
#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"

namespace lw::app {

LW_REGISTER_COMPONENT(DesktopNativeManager);

int DesktopNativeManager::builtVersionCode() {
    return LW_VERSION_CODE;
}

void DesktopNativeManager::openStorePage(const std::string& identifier) {
    std::string url = storePageUrl(identifier);
    // An empty address is how storePageUrl refuses an identifier, so nothing opens.
    if (url.empty()) {
        Log::warning("not a package identifier, no store page: " + identifier);
        return;
    }
    UrlOpener::open(url);
}

void DesktopNativeManager::MoreApp(const std::string& identifier) {
    recordNativeCall("MoreApp", {identifier});
    openStorePage(identifier);
}

void DesktopNativeManager::ShowAppPage(const std::string& identifier) {
    recordNativeCall("ShowAppPage", {identifier});
    openStorePage(identifier);
}

void DesktopNativeManager::OpenWebView(const std::string& url) {
    recordNativeCall("OpenWebView", {url});
    UrlOpener::open(url);
}

int DesktopNativeManager::GetVersionCode() {
    recordNativeCall("GetVersionCode");
    return builtVersionCode();
}

void DesktopNativeManager::ShowYoutube(const std::string& url) {
    recordNativeCall("ShowYoutube", {url});
    const std::string page = channelPageUrl(url);
    if (page.empty()) {
        Log::warning("not a channel address or id, not opened: " + url);
        return;
    }
    UrlOpener::open(page);
}

void DesktopNativeManager::OpenWebAppView(const std::string& url) {
    recordNativeCall("OpenWebAppView", {url});
    UrlOpener::open(url);
}

// Listeners run before this call returns, so add them first; one added afterwards misses this end.
void DesktopNativeManager::ShowIntroVideo() {
    recordNativeCall("ShowIntroVideo");
    OnIntroVideoFinished();
}

}  // namespace lw::app
