#pragma once
// Names of stored settings used through this table.

namespace lw::app {

struct PlayerPrefsName {
    /// int: 1 = sound on, 0 = off; absent = on.
    static constexpr const char* SOUND = "sound_enabled";
};

}  // namespace lw::app
