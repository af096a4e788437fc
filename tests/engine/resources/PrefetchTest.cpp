// Prefetching: a template's file, the templates it instances and the skeletons its fields name are
// read on the loader's workers ahead of the load, which then takes them, and loads exactly what it
// would have loaded from the files, errors included.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LoaderSettings.h"
#include "TempAssets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/AssetLoader.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/testing/HeadlessRunner.h"

namespace lw {
namespace {

namespace fs = std::filesystem;

// The "wave" clip turns "arm" from 0 to 90 degrees over one second. The tests look the clip up by
// name to prove that the skeleton arrived whole, not just that some object exists.
constexpr const char* kRig = R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "root"}],
  "animations": {"wave": {"bones": {"arm": {"rotate": [{"time": 0, "value": 0},
                                                       {"time": 1, "value": 90}]}}}}})";
constexpr const char* kWheel = R"({"name": "Wheel", "children": [{"name": "Hub"}]})";
// Reaches its other files in three ways: through a component field naming a skeleton, through an
// instance among the root's children, and through an instance one level further down under
// "Spare". Reading ahead has to follow nested children as well as the top level.
constexpr const char* kCar = R"({"name": "Car",
  "children": [{"name": "Body", "components": [{"type": "SkeletonAnimation",
                                                "skeletonData": "Rigs/rig"}]},
               {"template": "Parts/Wheel", "name": "Front"},
               {"name": "Spare", "overrides": {}, "children": [{"template": "Parts/Wheel"}]}]})";

class PrefetchTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so this one, declared first, outlives both the
    // runner and the asset directory.
    testing::LoaderSettings restored;
    HeadlessRunner run;
    testing::TempAssets assets;

    void addCar() {
        assets.add("Rigs/rig.json", kRig);
        assets.add("Parts/Wheel.json", kWheel);
        assets.add("Cars/Car.json", kCar);
    }
    // Hands prefetches over frame by frame, as a run does, until none is left.
    void settlePrefetches() {
        // Ten steps are the upper bound, so a prefetch that never finishes ends in the assertion
        // below instead of hanging the test run.
        for (int i = 0; i < 10 && Resources::prefetchesInFlight() > 0; ++i)
            run.step();
        // A fatal assertion inside a helper returns from the helper only; the calling test is
        // marked as failed but runs on.
        ASSERT_EQ(Resources::prefetchesInFlight(), 0u);
    }
    static std::vector<std::string> names(const GameObject& o) {
        std::vector<std::string> out;
        for (size_t i = 0; i < o.childCount(); ++i)
            out.push_back(o.child(i)->name());
        return out;
    }
};

// Proves the read-ahead by deleting the files: once the prefetches have settled, only what was
// already read can satisfy the load.
TEST_F(PrefetchTest, WhatATemplateNamesIsReadAheadAndTheLoadNeedsNoFile) {
    // The outcome must be the same with no worker threads and with two.
    for (int workers : {0, 2}) {
        SCOPED_TRACE("workers " + std::to_string(workers));
        AssetLoader::setWorkerCount(workers);
        // The second round must not find assets kept from the first, and addCar has to write the
        // files again because the first round deleted them.
        Resources::unloadAll();
        addCar();
        Resources::prefetch<Template>("Cars/Car");
        settlePrefetches();
        // Every file was read ahead: the load finds them all without the disk.
        for (const char* f : {"Rigs/rig.json", "Parts/Wheel.json", "Cars/Car.json"})
            fs::remove(assets.path() / f);
        auto car = Template::load("Cars/Car");
        ASSERT_TRUE(car);
        std::unique_ptr<GameObject> built = car->instantiateDetached();
        ASSERT_TRUE(built);
        EXPECT_EQ(names(*built), (std::vector<std::string>{"Body", "Front", "Spare"}));
        auto* rig = built->find("Body")->getComponent<SkeletonAnimation>();
        ASSERT_TRUE(rig && rig->skeletonData);
        EXPECT_TRUE(rig->skeletonData->findAnimation("wave"));
        EXPECT_EQ(rig->skeletonData->name(), "Rigs/rig") << "named by its resource path";
        // The instance under "Spare" gives no name, so it keeps "Wheel" from its own file, and
        // "Hub" comes from that file too.
        ASSERT_TRUE(built->find("Spare/Wheel/Hub"));
    }
}

// Loads each text twice, first plainly and then after a prefetch, and compares the logged messages
// and the names of the built children. The plain load serves as the reference, so no message text
// is spelled out here.
TEST_F(PrefetchTest, ALoadTakesTheSameAssetsAndTheSameErrorsWithOrWithoutIt) {
    struct Case {
        const char* what;
        const char* text;  // the car's file
    };
    const Case cases[] = {
        {"a good template", kCar},
        {"broken JSON", R"({"name": "Car", "children": [)"},
        {"an unknown key", R"({"name": "Car", "colour": "red"})"},
        {"a broken instance", R"({"name": "Car", "children": [{"template": "Parts/Broken"}]})"},
    };
    AssetLoader::setWorkerCount(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> errors[2];
        std::vector<std::string> built[2];
        // The flag doubles as the array index: errors[0] and built[0] belong to the plain load,
        // errors[1] and built[1] to the prefetched one.
        for (bool ahead : {false, true}) {
            Resources::unloadAll();
            addCar();
            assets.add("Parts/Broken.json", R"({"name": "Broken", "transform": 3})");
            // Replaces the good car that addCar has just written, so the order of these calls
            // matters.
            assets.add("Cars/Car.json", c.text);
            std::vector<std::string>& logged = errors[ahead];
            auto listener = Log::addListener([&](LogLevel level, const std::string& text) {
                if (level >= LogLevel::Warning) logged.push_back(text);
            });
            // The listener is already attached here, so a message logged during the prefetch
            // counts as well; an error reported by both the prefetch and the load would make the
            // two lists differ.
            if (ahead) {
                Resources::prefetch<Template>("Cars/Car");
                settlePrefetches();
            }
            // A bad text gives no template, and its name list then stays empty in both passes.
            if (auto t = Template::load("Cars/Car")) {
                if (auto o = t->instantiateDetached()) built[ahead] = names(*o);
            }
            // Left attached, the listener of the plain pass would add the messages of the
            // prefetched pass to errors[0].
            Log::removeListener(listener);
        }
        EXPECT_EQ(errors[1], errors[0]);
        EXPECT_EQ(built[1], built[0]);
        // Compares pointers, not text: it holds for the first case alone, since that case stores
        // kCar itself.
        EXPECT_EQ(errors[0].empty(), c.text == kCar) << "each bad file is reported";
    }
}

TEST_F(PrefetchTest, AnAsynchronousLoadReadsAheadAndIsDoneOnTheNextFrameWhateverTheThreadsDid) {
    for (int workers : {0, 2}) {
        for (bool window : {false, true}) {
            SCOPED_TRACE(std::string(window ? "window" : "headless") + ", workers " +
                         std::to_string(workers));
            AssetLoader::setWorkerCount(workers);
            AssetLoader::setDeterministic(!window);
            Resources::unloadAll();
            addCar();
            auto request = loadAsync<Template>("Cars/Car");
            // At least one, not exactly one, because files named by the car may be in flight too.
            EXPECT_GE(Resources::prefetchesInFlight(), 1u) << "its file is being read";
            EXPECT_FALSE(request->isDone());
            // A single step has to be enough for every combination of worker count and mode;
            // looping until done would hide a dependence on thread timing.
            run.step();
            // When events happen never depends on the workers: a recorded window session
            // replays headless frame for frame.
            ASSERT_TRUE(request->isDone());
            ASSERT_TRUE(request->asset());
            EXPECT_EQ(request->asset()->root().children.size(), 3u);
        }
    }
}

TEST_F(PrefetchTest, MissingOrUnknownKindsAreNotPrefetchedAndForgettingCancelsWhatWas) {
    // Without workers a queued job stays pending until something steps the loader, so the counts
    // below are exact. With threads a job might already have been taken up.
    AssetLoader::setWorkerCount(0);
    addCar();
    Resources::prefetch<Template>("No/Such");
    Resources::prefetch<GameObject>("Cars/Car");  // no loader for it
    EXPECT_EQ(Resources::prefetchesInFlight(), 0u);
    Resources::prefetch<Template>("Cars/Car");
    Resources::prefetch<Template>("cars/car");  // the same file
    // Two spellings of one path share one prefetch, so the second request adds nothing.
    EXPECT_EQ(Resources::prefetchesInFlight(), 1u);
    EXPECT_EQ(AssetLoader::pendingCount(), 1u);
    Resources::unloadAll();
    EXPECT_EQ(Resources::prefetchesInFlight(), 0u);
    EXPECT_EQ(AssetLoader::pendingCount(), 0u) << "its job is dropped with it";
}

}  // namespace
}  // namespace lw
