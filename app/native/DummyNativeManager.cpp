/*
 * Records every bridge call in the event log and writes it to the debug log, so a run can be
 * followed without a plug-in. OpenWebView is the one call that goes on to act, by handing its
 * address to UrlOpener.
 */
#include "app/native/DummyNativeManager.h"

#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"

namespace lw::app {

LW_REGISTER_COMPONENT(DummyNativeManager);

namespace {
// For example, say("MoreApp", "com.example.app") logs "DummyNativeManager - MoreApp()
// com.example.app"; a call without an argument ends after the brackets and a space.
void say(const char* call, const std::string& arg = {}) {
    Log::debug(std::string("DummyNativeManager - ") + call + "() " + arg);
}
}  // namespace

void DummyNativeManager::MoreApp(const std::string& identifier) {
    recordNativeCall("MoreApp", {identifier});
    say("MoreApp", identifier);
}

void DummyNativeManager::ShowAppPage(const std::string& identifier) {
    recordNativeCall("ShowAppPage", {identifier});
    say("ShowAppPage", identifier);
}

void DummyNativeManager::OpenWebView(const std::string& url) {
    recordNativeCall("OpenWebView", {url});
    say("OpenWebView", url);
    UrlOpener::open(url);
}

int DummyNativeManager::GetVersionCode() {
    recordNativeCall("GetVersionCode");
    say("GetVersionCode");
    return 0;
}

void DummyNativeManager::ShowYoutube(const std::string& url) {
    recordNativeCall("ShowYoutube", {url});
    say("ShowYoutube", url);
}

void DummyNativeManager::OpenWebAppView(const std::string& url) {
    recordNativeCall("OpenWebAppView", {url});
    say("OpenWebAppView", url);
}

void DummyNativeManager::ShowIntroVideo() {
    recordNativeCall("ShowIntroVideo");
    say("ShowIntroVideo");
}

}  // namespace lw::app
