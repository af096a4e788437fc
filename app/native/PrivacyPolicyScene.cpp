/*
 * Starts loading the next scene behind the consent popup but holds back its activation. Confirming
 * stores the consent and then lets the loaded scene take over.
 */
#include "app/native/PrivacyPolicyScene.h"

#include "app/native/Constant.h"
#include "app/native/PrivacyPolicyPopup.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Prefs.h"

namespace lw::app {

LW_REGISTER_COMPONENT(PrivacyPolicyScene);

void PrivacyPolicyScene::start() {
    if (PrivacyPolicyPopup* p = popup.get()) {
        p->Open(Constant::GetServiceURL(), Constant::GetPrivacyURL(),
                [this] { OnButtonConfirm(); });
    }
    _asyncOperation = Engine::current().scenes().loadSceneAsync(nextScene, false);
}

void PrivacyPolicyScene::OnButtonConfirm() {
    // Empty before start() has begun the load and after the first confirmation, so a repeated
    // press does nothing.
    if (!_asyncOperation) return;
    Prefs::get().setInt(kConsentKey, 1);
    // Consent is saved before the scene change is released.
    Prefs::get().save();
    _asyncOperation->allowSceneActivation = true;
    _asyncOperation.reset();
}

}  // namespace lw::app
