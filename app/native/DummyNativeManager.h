#pragma once
// The bridge for a platform without the plug-in: it only logs, but opens web pages with the
// system's URL handler.
#include "app/native/INativeMessageBridge.h"
#include "app/native/NativeEvent.h"

namespace lw::app {

class DummyNativeManager : public NativeEvent, public INativeMessageBridge {
    LW_COMPONENT(DummyNativeManager, NativeEvent)
public:
    void MoreApp(const std::string& identifier) override;
    void ShowAppPage(const std::string& identifier) override;
    void OpenWebView(const std::string& url) override;
    /// Always 0.
    int GetVersionCode() override;
    void ShowYoutube(const std::string& url) override;
    void OpenWebAppView(const std::string& url) override;
    void ShowIntroVideo() override;
};

}  // namespace lw::app
