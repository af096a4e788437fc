#pragma once
// Plays a named clip of a popular game's sound table; a missing clip is a warning, not a crash.
#include <string>

#include "app/audio/SoundManager.h"
#include "app/audio/SoundObject.h"
#include "engine/core/Log.h"

namespace lw::app {

/// The effect id of `name` from `table` (-1 when the clip is missing or sound is off).
inline int playPopularClip(const SoundObject& table, const std::string& name, bool loop = false,
                           float volume = 1, float delay = 0) {
    auto clip = table.getAudioClip(name);
    if (!clip) {
        Log::warning("popular game: no sound \"" + name + "\" in the sound table");
        return -1;
    }
    return SoundManager::getInstance()->playEffect(clip, delay, loop, volume);
}

}  // namespace lw::app
