/*
 * Shows the consent form while the next scene loads behind it, held back from activation.
 * Confirming stores the consent and then releases that scene.
 */
#include "app/consent/PrivacyPolicyScene.h"

#include "app/consent/PrivacyPolicyPopup.h"
#include "app/core/Util.h"
#include "app/native/Constant.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Prefs.h"

namespace lw::app {

LW_REGISTER_COMPONENT(PrivacyPolicyScene);

void PrivacyPolicyScene::start() {
    if (PrivacyPolicyPopup* p = popup.get()) {
        const Util* util = Util::findInstance();
        const bool isKorean = util && util->is_korean == 1;
        p->Open(Constant::GetServiceURL(isKorean), Constant::GetPrivacyURL(isKorean),
                [this] { OnButtonConfirm(); });
    }
    _asyncOperation = Engine::current().scenes().loadSceneAsync(nextScene, false);
}

void PrivacyPolicyScene::OnButtonConfirm() {
    // Null until start has begun the load and again after the first confirmation, so a repeated
    // call does nothing.
    if (!_asyncOperation) return;
    // Saved before the scene is released, so the consent is already stored when the next scene
    // starts.
    Prefs::get().setInt(kConsentKey, 1);
    Prefs::get().save();
    _asyncOperation->allowSceneActivation = true;
    _asyncOperation.reset();
}

}  // namespace lw::app
