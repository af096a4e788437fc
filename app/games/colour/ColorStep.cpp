/*
 * Lets a step load its clips into a table by name, from the folder of the current language, and
 * play them later by that name; awake has to run before setSound, since it sets the folder word
 * that the paths are built from.
 */
#include "app/games/colour/ColorStep.h"

#include "app/audio/SoundManager.h"
#include "app/core/Util.h"
#include "app/widgets/BlingBling.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace lw::app {

const char* ColorStep::folderWord() {
    // Looks without creating: with no app state yet, the answer is the English folder.
    const Util* u = Util::findInstance();
    return u && u->is_korean == 1 ? "Color" : "Color_En";
}

void ColorStep::awake() {
    _temp_path = folderWord();
    _designSize = Util::getDesignSize();
    _isTouchEnable = _isBeginTouch = false;
}

void ColorStep::setSound(const std::string& step, std::initializer_list<const char*> names) {
    const std::string folder = "Game/" + _temp_path + "/Common/" + step + "/Sound/";
    for (const char* n : names) {
        auto clip = Resources::load<AudioClip>(folder + n);
        if (!clip) Log::warning(gameObject()->name() + ": no sound " + folder + n);
        // A missing clip is stored as null, and playSound then answers -1 for it.
        _soundDict[n] = clip;
    }
}

int ColorStep::playSound(const std::string& name, float delay, bool loop) {
    auto it = _soundDict.find(name);
    if (it == _soundDict.end() || !it->second) return -1;
    return SoundManager::getInstance()->playEffect(it->second, delay, loop);
}

int ColorStep::playClip(const std::shared_ptr<AudioClip>& clip, float delay) {
    if (!clip) return -1;
    return SoundManager::getInstance()->playEffect(clip, delay);
}

void ColorStep::stopSound(int& id) {
    if (id != -1) SoundManager::getInstance()->stopEffect(id);
    // With the id forgotten, a second call stops nothing.
    id = -1;
}

void ColorStep::celebrate() {
    BlingBling::celebrate(gameObject());
}

GameObject* ColorStep::child(const std::string& path) const {
    GameObject* o = gameObject()->find(path);
    if (!o) Log::warning(gameObject()->name() + ": no child " + path);
    return o;
}

}  // namespace lw::app
