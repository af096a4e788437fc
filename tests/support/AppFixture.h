#pragma once
// A headless engine over the app's real assets, with stored settings in a throw-away folder,
// a seeded random generator and an event log.
#include <gtest/gtest.h>

#include "TempAssets.h"
#include "app/core/Util.h"
#include "app/events/EventLog.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "engine/render/DesignSize.h"
#include "engine/resources/Resources.h"
#include "engine/testing/HeadlessRunner.h"

namespace lw::testing {

class AppFixture : public ::testing::Test {
protected:
    static constexpr unsigned kSeed = 7;
    AppFixture() {
        AudioDevice::setHeadless(true);
        Resources::setRoot(LW_SOURCE_ASSETS);
        Prefs::get().open(data.path() / "prefs.json");
        Random::seed(kSeed);
        Time::setTimeScale(1);
    }
    ~AppFixture() override { Time::setTimeScale(1); }

    /// Screen pixels of a world point on the default headless screen (the design size).
    static Vec2 screenOf(Vec2 world) {
        return {world.x + kDesignCentre.x, kDesignCentre.y - world.y};
    }
    /// The number of events of `kind` so far whose field `key` (as JSON text) contains `value`
    /// (any event of the kind when key is empty).
    size_t countEvents(const char* kind, const char* key = "", const std::string& value = "") {
        size_t n = 0;
        for (const auto& e : log.events()) {
            if (e["kind"] != kind) continue;
            if (*key && (!e.contains(key) || e[key].dump().find(value) == std::string::npos))
                continue;
            ++n;
        }
        return n;
    }

    TempDir data;
    HeadlessRunner run;
    app::EventLog log;
};

}  // namespace lw::testing
