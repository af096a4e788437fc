#pragma once
// The plug-in's callbacks, as events: the base component of every native bridge.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw::app {

class NativeEvent : public Component {
    LW_COMPONENT(NativeEvent, Component)
public:
    using IntroVideoListener = Event<>::Id;

    /// Raised when the plug-in reports that the intro video has finished.
    Event<> introVideoEvent;

    /// Adds `action` to the intro-video listeners; the id removes it again.
    IntroVideoListener AddIntroVideoListener(std::function<void()> action);
    void RemoveIntroVideoListener(IntroVideoListener id);

    /// The plug-in's callback "OnIntroVideoFinished".
    void OnIntroVideoFinished();
};

}  // namespace lw::app
