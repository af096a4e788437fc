#pragma once
// What the sound manager plays right now, by clip name: for tests of loops that must stop.
#include <string>
#include <vector>

#include "app/audio/SoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace lw::testing {

/// The names of the clips playing now; with `loopsOnly`, of the looping ones.
inline std::vector<std::string> playingClips(bool loopsOnly = false) {
    std::vector<std::string> out;
    for (const auto& h : app::SoundManager::getInstance()->_audioObjList) {
        GameObject* o = h.get();
        auto* src = o ? o->getComponent<AudioSource>() : nullptr;
        if (!src || !src->isPlaying() || !src->clip() || (loopsOnly && !src->loop())) continue;
        out.push_back(src->clip()->name());
    }
    return out;
}

/// How many clips named `name` play now.
inline int playingCount(const std::string& name, bool loopsOnly = false) {
    int n = 0;
    for (const auto& c : playingClips(loopsOnly))
        n += c == name ? 1 : 0;
    return n;
}

}  // namespace lw::testing
