/*
 * Passes listeners straight to introVideoEvent, whose own ids it hands back; an end reported while
 * nobody listens is dropped, not kept for later.
 */
#include "app/native/NativeEvent.h"

namespace lw::app {

LW_REGISTER_COMPONENT(NativeEvent);

NativeEvent::IntroVideoListener NativeEvent::AddIntroVideoListener(std::function<void()> action) {
    return introVideoEvent.add(std::move(action));
}

void NativeEvent::RemoveIntroVideoListener(IntroVideoListener id) {
    introVideoEvent.remove(id);
}

void NativeEvent::OnIntroVideoFinished() {
    if (introVideoEvent.count() > 0) introVideoEvent.invoke();
}

}  // namespace lw::app
