#pragma once
// The bridge on desktop: the build's version code, and store, video and web pages opened in
// the browser (http and https only, through UrlOpener).
#include "app/native/INativeMessageBridge.h"
#include "app/native/NativeEvent.h"

namespace lw::app {

class DesktopNativeManager : public NativeEvent, public INativeMessageBridge {
    LW_COMPONENT(DesktopNativeManager, NativeEvent)
public:
    /// The build setting LW_VERSION_CODE.
    static int builtVersionCode();

    void MoreApp(const std::string& identifier) override;
    void ShowAppPage(const std::string& identifier) override;
    void OpenWebView(const std::string& url) override;
    int GetVersionCode() override;
    void ShowYoutube(const std::string& url) override;
    void OpenWebAppView(const std::string& url) override;
    /// There is no intro video on desktop: it reports its end at once.
    void ShowIntroVideo() override;

private:
    static void openStorePage(const std::string& identifier);
};

}  // namespace lw::app
