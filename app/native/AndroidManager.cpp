/*
 * Passes app requests to a Java plugin object through JavaCalls and records each one with
 * recordNativeCall, whether or not the plugin exists. awake obtains the plugin, so it has to run
 * before the other calls can reach Java. Without a plugin, actions end after being recorded and
 * queries return a fallback value.
 */
#include "app/native/AndroidManager.h"

#include "engine/core/Log.h"

namespace lw::app {

LW_REGISTER_COMPONENT(AndroidManager);

namespace {
constexpr const char* kNoPlugin = "_utilInstance is Null";

// A function-local static is built on first use, so it is ready however early useJavaCalls runs.
std::shared_ptr<JavaCalls>& chosenCalls() {
    static std::shared_ptr<JavaCalls> calls;
    return calls;
}
}  // namespace

// Takes effect for an AndroidManager that awakes afterwards; a null pointer selects the platform's
// calls again.
void AndroidManager::useJavaCalls(std::shared_ptr<JavaCalls> calls) {
    chosenCalls() = std::move(calls);
}

void AndroidManager::awake() {
    _java = chosenCalls() ? chosenCalls() : makePlatformJavaCalls();
    // _utilInstance is set only past this check, so the other methods can test it alone before
    // using _java.
    if (!_java) return;
    _mainActivity = _java->currentActivity();
    _utilInstance = _java->callStaticObject(kPluginClass, "getInstance");
    if (_utilInstance) _java->callWithObject(_utilInstance, "init", kInitSignature, _mainActivity);
}

void AndroidManager::forward(const char* call, const char* method, std::vector<std::string> args) {
    recordNativeCall(call, args);
    if (!_utilInstance) return;
    _java->callVoid(_utilInstance, method, args);
}

void AndroidManager::MoreApp(const std::string& identifier) {
    forward("MoreApp", "moreApp", {identifier});
}

void AndroidManager::ShowAppPage(const std::string& identifier) {
    forward("ShowAppPage", "showAppPage", {identifier});
}

void AndroidManager::OpenWebView(const std::string& url) {
    // Records here because forward is not reached; the other path records inside forward, so each
    // call is recorded once.
    if (!_utilInstance) {
        recordNativeCall("OpenWebView", {url});
        Log::error(kNoPlugin);
        return;
    }
    forward("OpenWebView", "openWebView", {url});
}

int AndroidManager::GetVersionCode() {
    recordNativeCall("GetVersionCode");
    // 0 stands for an unknown version when there is no plugin.
    if (!_utilInstance) return 0;
    int code = _java->callInt(_utilInstance, "getVersion");
    Log::debug("version : " + std::to_string(code));
    return code;
}

void AndroidManager::ShowYoutube(const std::string& url) {
    forward("ShowYoutube", "showYoutube", {url});
}

void AndroidManager::OpenWebAppView(const std::string& url) {
    forward("OpenWebAppView", "openWebAppView", {url});
}

void AndroidManager::ShowIntroVideo() {
    if (!_utilInstance) {
        recordNativeCall("ShowIntroVideo");
        Log::error(kNoPlugin);
        return;
    }
    forward("ShowIntroVideo", "showIntroVideo", {});
}

void AndroidManager::ShowCompanyPage() {
    forward("ShowCompanyPage", "showCompanyPage", {});
}

void AndroidManager::ShowAppPage() {
    forward("ShowAppPage", "showAppPage", {});
}

bool AndroidManager::IsWifiConnected() {
    recordNativeCall("IsWifiConnected");
    if (!_utilInstance) return false;
    return _java->callBool(_utilInstance, "isWifiConnected");
}

void AndroidManager::OpenSetting() {
    forward("OpenSetting", "openSetting", {});
}

std::string AndroidManager::GetCountry() {
    recordNativeCall("GetCountry");
    if (!_utilInstance) return kNoCountry;
    // The method name is passed as text, so the compiler cannot check it against the Java class.
    return _java->callString(_utilInstance, "getContury");
}

}  // namespace lw::app
