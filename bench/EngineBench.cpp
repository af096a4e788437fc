// Engine hot paths: the update loop and template instantiation.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Template.h"

namespace {

// Two benchmarks share the small components below. One creates objects directly and times whole
// engine frames over them; the other builds a JSON tree in memory, parses it once and times only
// the making of objects from it. That JSON names components by type string, so the strings must
// match the registered classes.
class NoopUpdate : public lw::Component {
    LW_COMPONENT(NoopUpdate, lw::Component)
public:
    void update() override {}
};
LW_REGISTER_COMPONENT(NoopUpdate);

class BenchLink : public lw::Component {
    LW_COMPONENT(BenchLink, lw::Component)
public:
    float speed = 1;
    std::string label;
    lw::Handle<lw::GameObject> target;
    static void fields(lw::Fields<BenchLink>& f) {
        f("speed", &BenchLink::speed)("label", &BenchLink::label)("target", &BenchLink::target);
    }
};
LW_REGISTER_COMPONENT(BenchLink);

constexpr float kFrame = 1.0f / 60.0f;

// One frame with N active objects, each with one component whose update does nothing.
void BM_ComponentUpdate(benchmark::State& state) {
    lw::Engine engine;
    const auto n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        lw::GameObject::create("o" + std::to_string(i))->addComponent<NoopUpdate>();
    engine.frame(kFrame);  // starts everything
    for (auto _ : state)
        engine.frame(kFrame);
    state.SetItemsProcessed(state.iterations() * n);
    // Inverting the rate gives seconds per component, not a count of nanoseconds: 10000 components
    // in a 50 us frame give 5e-9, which the console prints with an n suffix.
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ComponentUpdate)->Arg(10000);

// A 200-node tree with 300 components and 100 references between its nodes.
nlohmann::json benchTemplate() {
    using nlohmann::json;
    constexpr int kNodes = 200, kGroups = 20, kRefs = 100, kExtraComponents = 100;
    int refs = 0, extras = 0;
    // Both counters are captured by reference, so the limits run over the whole tree in creation
    // order. The first 100 nodes get a target; even values of i, 0 to 198, use up the 100 extra
    // components.
    auto node = [&](const std::string& name, int i, int group) {
        json link = {{"type", "BenchLink"}, {"speed", i}, {"label", name}};
        if (refs < kRefs) {
            link["target"] = "#G" + std::to_string((group + 1) % kGroups);
            ++refs;
        }
        json n = {
            {"name", name}, {"transform", {{"position", {i, group, 0}}}}, {"components", {link}}};
        if (extras < kExtraComponents && i % 2 == 0) {
            n["components"].push_back({{"type", "NoopUpdate"}});
            ++extras;
        }
        return n;
    };
    json root = node("Root", 0, 0);
    root["children"] = json::array();
    int made = 1;
    for (int g = 0; g < kGroups; ++g, ++made)
        root["children"].push_back(node("G" + std::to_string(g), made, g));
    // Root and groups leave made at 21, so 179 leaves follow, dealt round the groups: L0 goes
    // under G0, L19 under G19, L20 under G0 again.
    for (int i = 0; made < kNodes; ++i, ++made) {
        json& group = root["children"][i % kGroups];
        if (!group.contains("children")) group["children"] = json::array();
        group["children"].push_back(node("L" + std::to_string(i), made, i % kGroups));
    }
    return root;
}

void BM_TemplateInstantiate(benchmark::State& state) {
    lw::Engine engine;
    std::string error;
    auto t = lw::Template::parse(benchTemplate(), "bench.json", error);
    if (!t) {
        // Leaving here matters: the counter after the loop dereferences t even if no pass runs.
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        // The result goes out of scope inside the loop, so its destructor is timed too.
        auto tree = t->instantiateDetached();
        benchmark::DoNotOptimize(tree.get());
    }
    state.counters["nodes_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations() * t->nodeCount()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TemplateInstantiate);

}  // namespace
