// Skeleton hot path: advancing tracks and posing bones every frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"

namespace {

using nlohmann::json;

// Builds a skeleton rig in memory as JSON, parses it once and gives the result to many skeletons,
// then times engine frames that animate them all. Bones, slots and animations refer to each other
// by names made with numbered, so the rig and the benchmark must use the same prefixes.
constexpr int kBones = 30;
constexpr int kTracks = 3;
constexpr int kKeys = 5;
constexpr float kFrame = 1.0f / 60.0f;

// "b" and 7 make "b7" (appending sidesteps a false -Wrestrict of GCC 12 on literal + string).
std::string numbered(const char* prefix, int i) {
    std::string out(prefix);
    out += std::to_string(i);
    return out;
}

// A branching rig whose three animations key every bone's rotation, translation and scale.
std::shared_ptr<lw::SkeletonData> benchRig() {
    json j;
    for (int i = 0; i < kBones; ++i) {
        json b = {{"name", numbered("b", i)}, {"x", 10}, {"rotation", i}};
        // Parents form a binary tree: bones 1 and 2 hang from 0, and bone 29 from 14. A parent's
        // index is always lower, so it is listed before its children.
        if (i > 0) b["parent"] = numbered("b", (i - 1) / 2);
        j["bones"].push_back(b);
        j["slots"].push_back(
            {{"name", numbered("s", i)}, {"bone", b["name"]}, {"attachment", "a"}});
        j["attachments"][numbered("s", i)]["a"] = {{"image", "p"}, {"width", 20}, {"height", 10}};
    }
    const json curves[] = {"linear", json::array({0.42, 0, 0.58, 1}), "stepped"};
    for (int a = 0; a < kTracks; ++a) {
        json& anim = j["animations"][numbered("a", a)];
        for (int i = 0; i < kBones; ++i) {
            json rotate, translate, scale;
            for (int k = 0; k < kKeys; ++k) {
                // Animation 0 has keys from 0 to 1.0 s and animation 2 from 0.2 to 1.2 s, so the
                // tracks' keys do not coincide.
                float t = 0.25f * static_cast<float>(k) + 0.1f * static_cast<float>(a);
                // Bone 0 starts with linear, bone 1 with the Bezier curve and bone 2 with stepped,
                // so one frame meets all three kinds.
                const json& c = curves[(i + k) % 3];
                rotate.push_back({{"time", t}, {"value", 10 * k}, {"curve", c}});
                translate.push_back({{"time", t}, {"value", {k, -k}}, {"curve", c}});
                scale.push_back({{"time", t}, {"value", {1 + 0.1 * k, 1}}, {"curve", c}});
            }
            anim["bones"][numbered("b", i)] = {
                {"rotate", rotate}, {"translate", translate}, {"scale", scale}};
        }
    }
    std::string error;
    return lw::SkeletonData::parse(j, "bench", error);
}

// N skeletons of 30 bones, three looping tracks each, advanced and posed by one engine frame.
void BM_SkeletonUpdate(benchmark::State& state) {
    lw::Engine engine;
    auto data = benchRig();
    const auto n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* s = lw::GameObject::create(numbered("s", i))->addComponent<lw::SkeletonAnimation>();
        s->setSkeletonData(data);
        for (int t = 0; t < kTracks; ++t) {
            s->setAnimation(t, numbered("a", t), true, 0.01f * static_cast<float>(i));
        }
    }
    // The first frame runs untimed, to keep start-up work out of the result.
    engine.frame(kFrame);
    for (auto _ : state)
        engine.frame(kFrame);
    const double bones = static_cast<double>(n) * kBones;
    // The inverted rate is time per bone, all three tracks included: with 100 skeletons, or 3,000
    // bones, a frame of 300 microseconds gives 100 ns.
    state.counters["ns_per_bone"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * bones,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SkeletonUpdate)->Arg(100);

}  // namespace
