/*
 * Gives the repair steps their common start, sounds, template parts and ending. awake() settles
 * the folder word and the empty sound table before it calls setRepairGame(), since stepPath() and
 * loadSounds() build on both. Effects are handled by an id, with -1 for nothing playing. The
 * closing tweens hold a handle instead of a bare pointer and look the step up again when they
 * fire.
 */
#include "app/games/repair/RepairStep.h"

#include "app/audio/SoundManager.h"
#include "app/core/Util.h"
#include "app/widgets/BlingBling.h"
#include "app/widgets/TouchHint.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

// Without a Util instance the English folder is taken.
const char* RepairStep::folderWord() {
    const Util* u = Util::findInstance();
    return u && u->is_korean == 1 ? "Repair" : "Repair_En";
}

void RepairStep::awake() {
    _temp_path = folderWord();
    _soundDict.clear();
    _designSize = Util::getDesignSize();
    _isTouchEnable = _isBeginTouch = false;
    // A step that returns false here has to run setRepairGame() itself later, as setCar() does for
    // the drive.
    if (loadsWhenCreated()) setRepairGame();
}

void RepairStep::onDestroy() {
    stopLoops();
}

std::string RepairStep::stepPath(const std::string& step) const {
    return "Game/" + _temp_path + "/Common/" + step + "/";
}

void RepairStep::loadSounds(const std::string& step, std::initializer_list<const char*> names) {
    const std::string folder = stepPath(step) + "Sound/";
    for (const char* n : names) {
        auto clip = Resources::load<AudioClip>(folder + n);
        if (!clip) Log::warning(gameObject()->name() + ": no sound " + folder + n);
        // A clip that failed to load is stored as null, which playSound() answers with -1, the
        // same as for an unknown name.
        _soundDict[n] = clip;
    }
}

int RepairStep::playSound(const std::string& name, float delay, bool loop, float volume) {
    auto it = _soundDict.find(name);
    if (it == _soundDict.end() || !it->second) return -1;
    return SoundManager::getInstance()->playEffect(it->second, delay, loop, volume);
}

void RepairStep::playLoop(int& id, const std::string& name) {
    // `id` must hold -1 or an effect of its own; a failed start leaves -1, so the next stop does
    // nothing.
    stopSound(id);
    id = playSound(name, 0, true);
}

void RepairStep::stopSound(int& id) {
    if (id != -1) SoundManager::getInstance()->stopEffect(id);
    id = -1;
}

GameObject* RepairStep::makeFromTemplate(const std::string& path, GameObject* parent, float scale,
                                         Vec2 at, const std::string& name) {
    auto t = Template::load(path);
    GameObject* o = t ? t->instantiate(parent) : nullptr;
    if (!o) {
        Log::warning(gameObject()->name() + ": cannot make " + path);
        return nullptr;
    }
    if (!name.empty()) o->setName(name);
    o->transform().setLocalScale({scale, scale, 1});
    o->transform().setLocalPosition({at.x, at.y, 0});
    return o;
}

Vec2 RepairStep::touchPos() const {
    return Util::getInstance()->getTouchPos(gameObject());
}

void RepairStep::celebrate() {
    BlingBling::celebrate(gameObject());
}

// `endAfter` counts from the twinkles, not from the call: 1 and 2 put the end event at 3 seconds.
void RepairStep::celebrateThenEnd(float celebrateAfter, float endAfter) {
    Handle<Component> me = self();
    tween::sequence()
        ->appendInterval(celebrateAfter)
        ->appendCallback([me] {
            if (auto* step = static_cast<RepairStep*>(me.get())) step->celebrate();
        })
        ->appendInterval(endAfter)
        ->appendCallback([me] {
            if (auto* step = static_cast<RepairStep*>(me.get())) step->endEvent().invoke();
        })
        ->setTarget(gameObject());
}

void RepairStep::showHint(const char* name, GameObject* parent) {
    GameObject* p = parent ? parent : gameObject();
    if (GameObject* h = p->find(name)) {
        // Off and on again, so that a hint already showing is activated afresh.
        h->setActive(false);
        h->setActive(true);
    }
}

void RepairStep::hideHint(const char* name, GameObject* parent) {
    GameObject* p = parent ? parent : gameObject();
    GameObject* h = p->find(name);
    auto* hint = h ? stepComponentOf<TouchHint>(h) : nullptr;
    if (hint) hint->hide();
}

}  // namespace lw::app
