#pragma once
// Hands out the native bridge and its event holder, creating the bridge object on first use.
//
//   NativeManager::NativeBridge()->OpenWebView(Constant::GetPrivacyURL(isKorean));
//
// The bridge is a component on an object "AndroidManager" (the address the plug-in sends its
// callbacks to) that survives scene loads. Android builds make an AndroidManager; other
// platforms make a DesktopNativeManager unless told otherwise.
#include "app/native/INativeMessageBridge.h"
#include "app/native/NativeEvent.h"
#include "engine/core/Handle.h"

namespace lw::app {

class NativeManager {
public:
    static constexpr const char* kObjectName = "AndroidManager";

    /// Which bridge Init() makes.
    enum class BridgeKind { Android, Desktop, Dummy };

    /// The bridge; Init() first when there is none (or its object is gone with its engine).
    static INativeMessageBridge* NativeBridge();
    /// The event holder of the bridge; Init() first when there is none.
    static lw::app::NativeEvent* NativeEvent();
    /// Creates the bridge object and keeps its component as bridge and event holder.
    static void Init();

    /// The bridge Init() makes from now on (the platform's own by default).
    static void setBridgeKind(BridgeKind kind);
    static BridgeKind bridgeKind();

private:
    static Handle<lw::app::NativeEvent> _nativeEvent;
    static INativeMessageBridge* _nativeBridge;
};

}  // namespace lw::app
