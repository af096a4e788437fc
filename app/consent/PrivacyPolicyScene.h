#pragma once
// The first-start scene: the consent form over the main menu loading in the background; the
// consent is stored and the menu shown when the form is confirmed.
#include <memory>
#include <string>

#include "app/core/PlayerPrefsName.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw {
class SceneLoad;
}

namespace lw::app {

class PrivacyPolicyPopup;

class PrivacyPolicyScene : public Component {
    LW_COMPONENT(PrivacyPolicyScene, Component)
public:
    static constexpr const char* kConsentKey = PlayerPrefsName::CHECK_PRIVACY;

    Handle<PrivacyPolicyPopup> popup;
    std::string nextScene = "MainScene";
    static void fields(Fields<PrivacyPolicyScene>& f) {
        f("popup", &PrivacyPolicyScene::popup)("nextScene", &PrivacyPolicyScene::nextScene);
    }
    std::shared_ptr<SceneLoad> _asyncOperation;

    void start() override;
    /// Stores the consent and lets the next scene replace this one.
    void OnButtonConfirm();
};

}  // namespace lw::app
