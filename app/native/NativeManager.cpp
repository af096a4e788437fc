/*
 * Makes the bridge on first request and shares it through two static members. One component serves
 * as both: _nativeEvent is a handle that shows whether it still exists, and _nativeBridge is a
 * plain pointer to the same component. The getters therefore test the handle first and call Init()
 * again when it is empty.
 */
#include "app/native/NativeManager.h"

#include "app/native/AndroidManager.h"
#include "app/native/DesktopNativeManager.h"
#include "app/native/DummyNativeManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace lw::app {

namespace {
#ifdef __ANDROID__
constexpr NativeManager::BridgeKind kPlatformBridge = NativeManager::BridgeKind::Android;
#else
constexpr NativeManager::BridgeKind kPlatformBridge = NativeManager::BridgeKind::Desktop;
#endif
NativeManager::BridgeKind s_kind = kPlatformBridge;

// The component has two base classes whose addresses can differ, so both conversions are made
// here, where the concrete type T is known.
template <class T>
lw::app::NativeEvent* makeBridge(GameObject* o, INativeMessageBridge*& bridge) {
    T* t = o->addComponent<T>();
    bridge = t;
    return t;
}
}  // namespace

Handle<lw::app::NativeEvent> NativeManager::_nativeEvent;
INativeMessageBridge* NativeManager::_nativeBridge = nullptr;

INativeMessageBridge* NativeManager::NativeBridge() {
    // _nativeBridge cannot tell that its object is gone, so it may be read only after this test.
    if (!_nativeEvent.get()) Init();
    return _nativeBridge;
}

lw::app::NativeEvent* NativeManager::NativeEvent() {
    if (!_nativeEvent.get()) Init();
    return _nativeEvent.get();
}

void NativeManager::Init() {
    GameObject* o = GameObject::create(kObjectName);
    Engine::current().scenes().dontDestroyOnLoad(o);
    lw::app::NativeEvent* ev = nullptr;
    switch (s_kind) {
        case BridgeKind::Android:
            ev = makeBridge<AndroidManager>(o, _nativeBridge);
            break;
        case BridgeKind::Desktop:
            ev = makeBridge<DesktopNativeManager>(o, _nativeBridge);
            break;
        case BridgeKind::Dummy:
            ev = makeBridge<DummyNativeManager>(o, _nativeBridge);
            break;
    }
    _nativeEvent = Handle<lw::app::NativeEvent>(ev);
}

// A bridge that already exists stays as it is; the new kind counts from the next Init().
void NativeManager::setBridgeKind(BridgeKind kind) {
    s_kind = kind;
}

NativeManager::BridgeKind NativeManager::bridgeKind() {
    return s_kind;
}

}  // namespace lw::app
