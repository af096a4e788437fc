/*
 * Checks the order in which the language is decided: a requested one wins over the stored number,
 * and the stored one over the system's. With "en" requested, 1 stored and a Korean system the
 * result is 0. A stored 5 comes back unchanged, and deciding writes nothing to the preferences.
 */
#include <gtest/gtest.h>

#include "TempAssets.h"
#include "app/core/Language.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/SystemInfo.h"

namespace lw::app {
namespace {

TEST(Language, RequestedThenStoredThenSystem) {
    lw::testing::TempDir data;
    Prefs::get().open(data.path() / "prefs.json");
    struct Case {
        const char* requested;
        int stored;  // -1: none stored
        const char* system;
        int expect;
    };
    const Case cases[] = {
        {"", -1, "ko", 1}, {"", -1, "en", 0},  {"", 0, "ko", 0},   {"", 1, "en", 1},
        {"", 5, "ko", 5},  {"en", 1, "ko", 0}, {"ko", 0, "en", 1},
    };
    for (const Case& c : cases) {
        // Preferences are shared, so the number stored by the case before must go first.
        Prefs::get().clear();
        if (c.stored != -1) Prefs::get().setInt("is_korean", c.stored);
        SystemInfo::setLanguage(c.system);
        EXPECT_EQ(resolveLanguage(c.requested), c.expect)
            << c.requested << " " << c.stored << " " << c.system;
    }
    Prefs::get().clear();
    resolveLanguage();
    EXPECT_FALSE(Prefs::get().has("is_korean")) << "deciding stores nothing";
    SystemInfo::reset();
}

}  // namespace
}  // namespace lw::app
