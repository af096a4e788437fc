#pragma once
// The start-up scene: chooses the game subject from the edition, settles the language, shows
// the splash with its sound, then opens the consent scene (first start) or the main menu.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"

namespace lw {
class AudioClip;
}

namespace lw::app {

class SplashScene : public Component {
    LW_COMPONENT(SplashScene, Component)
public:
    static constexpr float kFadeSeconds = 1.5f;
    static constexpr float kHoldSeconds = 1.0f;

    /// [0] the Korean splash sound, [1] the English one.
    std::vector<std::shared_ptr<AudioClip>> audioClips;
    /// The full-screen panel the splash blind is made under.
    Handle<GameObject> pannel;
    static void fields(Fields<SplashScene>& f) {
        f("audioClips", &SplashScene::audioClips)("pannel", &SplashScene::pannel);
    }

    /// Sets the game subject from the package identifier through the editions of GameLines.
    static void AppSetting();
    /// The subject an edition's package identifier selects; -1 when no edition has it.
    static int subjectOfPackage(const std::string& packageId);

    void awake() override;

private:
    Routine preloadNextScene();
};

}  // namespace lw::app
