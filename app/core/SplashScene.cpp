#include "app/core/SplashScene.h"

#include "app/audio/SoundManager.h"
#include "app/core/GameLines.h"
#include "app/core/Language.h"
#include "app/core/PlayerPrefsName.h"
#include "app/core/UiBlind.h"
#include "app/core/Util.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/ui/Image.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

LW_REGISTER_COMPONENT(SplashScene);

int SplashScene::subjectOfPackage(const std::string& packageId) {
    const GameLine* line = GameLines::byEditionPackage(packageId);
    return line ? line->subject : -1;
}

void SplashScene::AppSetting() {
    std::string id = SystemInfo::packageId();
    if (id.empty()) return;
    int subject = subjectOfPackage(id);
    if (subject >= 0) Util::getInstance()->gameSubject = subject;
}

namespace {
// The splash's first frames are black: the next scene is read then, so that its pictures and
// sounds decode while the splash runs instead of on the frame it opens.
constexpr int kPreloadAfterFrames = 2;

const char* nextScene() {
    return Prefs::get().has(PlayerPrefsName::CHECK_PRIVACY) ? "MainScene" : "PrivacyPolicy";
}
}  // namespace

Routine SplashScene::preloadNextScene() {
    for (int i = 0; i < kPreloadAfterFrames; ++i)
        co_await waitFrame();
    Engine::current().scenes().preloadScene(nextScene());
}

void SplashScene::awake() {
    AppSetting();
    Util* util = Util::getInstance();
    SoundManager::getInstance();

    // The first start fixes the language from the system's; later starts keep the stored one.
    const int lang = resolveLanguage();
    util->is_korean = lang;
    Prefs::get().setInt(PlayerPrefsName::IS_KOREAN, lang);
    Prefs::get().save();

    Image* image = createUiBlind(pannel.get(), 1);

    std::shared_ptr<AudioClip> clip;
    size_t index = lang == 1 ? 0 : 1;
    if (index < audioClips.size()) clip = audioClips[index];
    tween::sequence()
        ->append(tween::fade(image, 0, kFadeSeconds))
        ->appendCallback([clip] { SoundManager::getInstance()->playEffect(clip, 0, false, 1, 0); })
        ->appendInterval(kHoldSeconds)
        ->append(tween::fade(image, 1, kFadeSeconds))
        ->appendCallback([] { Engine::current().scenes().loadSceneAsync(nextScene()); })
        ->setTarget(gameObject());
    startRoutine(preloadNextScene());
}

}  // namespace lw::app
