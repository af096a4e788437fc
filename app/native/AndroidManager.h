#pragma once
// The bridge on Android: forwards each call to the maker's Java plug-in class, through
// JavaCalls. Without the plug-in every call is skipped (see each operation).
#include <memory>

#include "app/native/INativeMessageBridge.h"
#include "app/native/JavaCalls.h"
#include "app/native/NativeEvent.h"

namespace lw::app {

class AndroidManager : public NativeEvent, public INativeMessageBridge {
    LW_COMPONENT(AndroidManager, NativeEvent)
public:
    static constexpr const char* kPluginClass = "com.brisko.plugin.Util";
    static constexpr const char* kInitSignature = "(Landroid/app/Activity;)V";
    static constexpr const char* kNoCountry = "AOS";

    /// The Java calls that bridges made from now on use (the platform's by default).
    static void useJavaCalls(std::shared_ptr<JavaCalls> calls);

    /// Takes the activity, gets the plug-in singleton and initialises it, once.
    void awake() override;

    void MoreApp(const std::string& identifier) override;
    void ShowAppPage(const std::string& identifier) override;
    /// Without the plug-in: the error line "_utilInstance is Null".
    void OpenWebView(const std::string& url) override;
    /// Logs "version : " and the code; 0 without the plug-in.
    int GetVersionCode() override;
    void ShowYoutube(const std::string& url) override;
    void OpenWebAppView(const std::string& url) override;
    /// Without the plug-in: the error line "_utilInstance is Null".
    void ShowIntroVideo() override;

    void ShowCompanyPage();
    void ShowAppPage();
    /// False without the plug-in.
    bool IsWifiConnected();
    void OpenSetting();
    /// "AOS" without the plug-in.
    std::string GetCountry();

    bool hasPlugin() const { return static_cast<bool>(_utilInstance); }

private:
    void forward(const char* call, const char* method, std::vector<std::string> args);

    std::shared_ptr<JavaCalls> _java;
    JavaObject _mainActivity;
    JavaObject _utilInstance;
};

}  // namespace lw::app
