#pragma once
// Names of stored settings used through this table.

namespace lw::app {

struct PlayerPrefsName {
    /// int: 1 = sound on, 0 = off; absent = on.
    static constexpr const char* SOUND = "sound_enabled";
    /// int: 1 = Korean, 0 = English (any other value counts as English); absent before the
    /// first start.
    static constexpr const char* IS_KOREAN = "is_korean";
    /// Presence only: the user agreed to the terms of service and the privacy policy.
    static constexpr const char* CHECK_PRIVACY = "isCheckPrivacy";
};

}  // namespace lw::app
