/*
 * Works down a chain of language sources and returns at the first that answers; it reads the
 * stored setting but writes nothing.
 */
#include "app/core/Language.h"

#include "app/core/PlayerPrefsName.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/SystemInfo.h"

namespace lw::app {

namespace {
// Stands for an absent setting, so a stored -1 counts as absent too.
constexpr int kNoLanguage = -1;
}  // namespace

int resolveLanguage(std::string_view requested) {
    if (!requested.empty()) return requested == "ko" ? 1 : 0;
    const int stored = Prefs::get().getInt(PlayerPrefsName::IS_KOREAN, kNoLanguage);
    if (stored != kNoLanguage) return stored;
    return SystemInfo::isKorean() ? 1 : 0;
}

}  // namespace lw::app
