#pragma once
// A small table of named clips that scenes and games carry in their data.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw::app {

struct AudioInfo {
    std::string name;
    std::shared_ptr<AudioClip> audioClip;
    static void fields(Fields<AudioInfo>& f) {
        f("name", &AudioInfo::name)("audioClip", &AudioInfo::audioClip);
    }
};

struct SoundObject {
    std::vector<AudioInfo> infoList;
    static void fields(Fields<SoundObject>& f) { f("infoList", &SoundObject::infoList); }

    /// Plays the clip named `name` as an effect (SoundManager) and returns its id; -1 when sound
    /// is off, and -1 with a warning naming `owner` and the clip when the table has no such clip.
    int play(const std::string& name, const std::string& owner, float delay = 0, bool loop = false,
             float volume = 1) const;
    /// The clip of the first entry named `name`, or null.
    std::shared_ptr<AudioClip> getAudioClip(const std::string& name) const {
        for (const AudioInfo& i : infoList) {
            if (i.name == name) return i.audioClip;
        }
        return nullptr;
    }
};

}  // namespace lw::app
