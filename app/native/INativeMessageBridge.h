#pragma once
// The one way from the app to the host platform's plug-in: store pages, web views, the video
// channel and the installed version code. Reached through NativeManager.
#include <string>
#include <vector>

namespace lw::app {

class INativeMessageBridge {
public:
    virtual ~INativeMessageBridge() = default;

    /// Opens the store page of the app `identifier` (a package identifier).
    virtual void MoreApp(const std::string& identifier) = 0;
    /// Opens the store page of the app `identifier` (a package identifier).
    virtual void ShowAppPage(const std::string& identifier) = 0;
    /// Opens the absolute `url` in a web view over the app.
    virtual void OpenWebView(const std::string& url) = 0;
    /// The installed app's version code.
    virtual int GetVersionCode() = 0;
    /// Opens the video channel or video `url`.
    virtual void ShowYoutube(const std::string& url) = 0;
    /// Opens the absolute `url` in the plug-in's web-app view.
    virtual void OpenWebAppView(const std::string& url) = 0;
    /// Plays the intro video; the bridge's NativeEvent reports its end.
    virtual void ShowIntroVideo() = 0;
};

/// Records a bridge call in the event log as a "native" event.
void recordNativeCall(const char* call, std::vector<std::string> args = {});

}  // namespace lw::app
