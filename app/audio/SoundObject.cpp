/*
 * Looks a clip up by name and hands it to SoundManager; an entry whose clip is null counts as
 * missing, with the same warning.
 */
#include "app/audio/SoundObject.h"

#include "app/audio/SoundManager.h"
#include "engine/core/Log.h"

namespace lw::app {

int SoundObject::play(const std::string& name, const std::string& owner, float delay, bool loop,
                      float volume) const {
    auto clip = getAudioClip(name);
    if (!clip) {
        Log::warning(owner + ": no sound " + name);
        return -1;
    }
    return SoundManager::getInstance()->playEffect(clip, delay, loop, volume);
}

}  // namespace lw::app
