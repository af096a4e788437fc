/*
 * Exercises loading JSON templates and building object trees from them. Each test writes files
 * into a temporary asset directory, loads them by path without extension, instantiates the result,
 * and inspects the tree or the log. Probe carries one field for each kind of value under test, so
 * a JSON key can be followed through its fields() list into a live component; Seer records what is
 * visible when awake runs. Tests that rewrite a file under the same path call Resources::unloadAll
 * first, because loaded templates are cached by path.
 */
#include <gtest/gtest.h>

#include <string>

#include "TempAssets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Template.h"
#include "engine/testing/HeadlessRunner.h"

namespace lw::test {
enum class Mood { Calm, Happy };
}
// These strings are the spellings accepted in JSON. One that is not listed, such as "Grumpy" in
// the error cases, makes the whole load fail.
LW_ENUM_NAMES(lw::test::Mood, {"Calm", lw::test::Mood::Calm}, {"Happy", lw::test::Mood::Happy});

namespace lw {
using test::Mood;
namespace {

// Element type of a list of structures. It has its own fields() list, so {"name": "home", "at":
// [5, 6]} is bound by name just as a component is.
struct Stop {
    std::string name;
    Vec2 at;
    static void fields(Fields<Stop>& f) { f("name", &Stop::name)("at", &Stop::at); }
};

// The defaults differ from what kCar sets, so a field that was silently skipped shows up as a
// wrong value. They also show what a patch leaves alone.
class Probe : public Component {
    LW_COMPONENT(Probe, Component)
public:
    int count = 0;
    float speed = 1;
    bool on = false;
    std::string label;
    Color tint;
    Vec3 offset;
    Mood mood = Mood::Calm;
    std::vector<int> list;
    std::vector<Stop> stops;
    // Written in JSON as "#path". A GameObject handle points to the named object, while a Probe
    // handle needs a Probe on that object; naming an object without one is a load error.
    Handle<GameObject> target;
    Handle<Probe> peer;
    std::vector<Handle<GameObject>> many;
    // The strings are the JSON keys and also appear in error messages, as in "Probe.count". A key
    // that is not listed here is refused as an unknown field.
    static void fields(Fields<Probe>& f) {
        f("count", &Probe::count)("speed", &Probe::speed)("on", &Probe::on)("label", &Probe::label)(
            "tint", &Probe::tint)("offset", &Probe::offset)("mood", &Probe::mood)(
            "list", &Probe::list)("stops", &Probe::stops)("target", &Probe::target)(
            "peer", &Probe::peer)("many", &Probe::many);
    }
};
// Makes the type available to templates under "type": "Probe"; a type name that is not registered
// is a load error.
LW_REGISTER_COMPONENT(Probe);

class TemplateTest : public ::testing::Test {
protected:
    HeadlessRunner run;
    testing::TempAssets assets;
};

// Reference paths start at the root of the file, not at the object holding the field. The Probe on
// "Wheel" therefore writes "#Body" for its own parent, and the one on "Car" writes "#Body/Wheel"
// for its grandchild.
constexpr const char* kCar = R"({
  "name": "Car",
  "transform": {"position": [10, 20, 0], "scale": [2, 2]},
  "components": [{"type": "Probe", "count": 3, "speed": 2.5, "on": true, "label": "car",
                  "tint": "#ff000080", "offset": {"x": 1, "y": 2}, "mood": "Happy",
                  "list": [1, 2, 3], "stops": [{"name": "home", "at": [5, 6]}],
                  "target": "#Body/Wheel", "many": ["#Body", "#Body/Wheel"]}],
  "children": [{"name": "Body", "components": [{"type": "Probe"}], "children": [
      {"name": "Wheel", "active": false, "components": [{"type": "Probe", "peer": "#Body"}]}]}]
})";

// Several values are written in a short form, so this also pins down what the omitted parts
// become.
TEST_F(TemplateTest, FieldsAreBoundByName) {
    assets.add("Car.json", kCar);
    auto t = Template::load("Car");
    ASSERT_TRUE(t);
    GameObject* car = t->instantiate();
    ASSERT_NE(car, nullptr);
    auto* p = car->getComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 3);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_TRUE(p->on);
    EXPECT_EQ(p->label, "car");
    // The last two hex digits are alpha: 80 is 128 of 255, about 0.502.
    EXPECT_NEAR(p->tint.a, 128.0f / 255, 1e-3);
    // The JSON gives only x and y, and z stays 0.
    EXPECT_EQ(p->offset, Vec3(1, 2, 0));
    EXPECT_EQ(p->mood, Mood::Happy);
    EXPECT_EQ(p->list, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(p->stops.size(), 1u);
    EXPECT_EQ(p->stops[0].at, Vec2(5, 6));
    // Scale was given as two numbers; the missing z is 1, not 0, which would flatten the object.
    EXPECT_EQ(car->transform().localScale(), Vec3(2, 2, 1));
    GameObject* wheel = car->find("Body/Wheel");
    ASSERT_NE(wheel, nullptr);
    // The lookup above found the object although it is inactive, so find does not skip inactive
    // objects.
    EXPECT_FALSE(wheel->activeSelf());
    // The target is declared on the root, before its child "Body/Wheel" in the file, so references
    // can only be resolved once the nodes exist.
    EXPECT_EQ(p->target.get(), wheel);
    ASSERT_EQ(p->many.size(), 2u);
    EXPECT_EQ(p->many[1].get(), wheel);
}

// Builds two instances of one template and a clone. Each reference must lead into the tree that
// holds it, or changing one car would reach into another.
TEST_F(TemplateTest, InstanceReferencesPointIntoTheirOwnInstance) {
    assets.add("Car.json", kCar);
    auto t = Template::load("Car");
    ASSERT_TRUE(t);
    GameObject* a = t->instantiate();
    GameObject* b = t->instantiate();
    auto* pa = a->getComponent<Probe>();
    auto* pb = b->getComponent<Probe>();
    EXPECT_EQ(pa->target.get(), a->find("Body/Wheel"));
    EXPECT_EQ(pb->target.get(), b->find("Body/Wheel"));
    // Guards against both handles leading to one shared object, which would break the independence
    // of the two instances.
    EXPECT_NE(pa->target.get(), pb->target.get());

    // A clone remaps references to the copy as well.
    GameObject* c = a->clone();
    EXPECT_EQ(c->getComponent<Probe>()->target.get(), c->find("Body/Wheel"));
    EXPECT_EQ(c->getComponent<Probe>()->many[0].get(), c->find("Body"));
}

// "Red" is patched and "Blue" is not, so "Blue" shows that a patch stays with its own instance and
// does not reach the shared template.
TEST_F(TemplateTest, NestedInstanceKeepsItsOwnReferencesAndTakesOverrides) {
    assets.add("Parts/Car.json", kCar);
    // "components" patches the root of the instance, and "overrides" patches nodes inside it,
    // keyed by their path from that root. The path "parts/CAR" differs from the stored file in
    // letter case on purpose of the lookup, which ignores case.
    assets.add("Garage.json", R"({
      "name": "Garage",
      "children": [
        {"name": "Slot"},
        {"template": "parts/CAR", "name": "Red",
         "transform": {"position": [1, 1, 0]},
         "components": [{"type": "Probe", "label": "red", "target": "#Slot"}],
         "overrides": {"Body/Wheel": {"active": true, "components": [{"type": "Probe", "count": 9}]}}},
        {"template": "Parts/Car", "name": "Blue"}
      ]})");
    auto t = Template::load("Garage");
    ASSERT_TRUE(t);
    GameObject* g = t->instantiate();
    GameObject* red = g->find("Red");
    GameObject* blue = g->find("Blue");
    ASSERT_TRUE(red && blue);
    auto* rp = red->getComponent<Probe>();
    EXPECT_EQ(rp->label, "red");
    EXPECT_EQ(rp->count, 3) << "fields the patch does not name stay";
    EXPECT_EQ(red->transform().localPosition(), Vec3(1, 1, 0));
    EXPECT_EQ(rp->target.get(), g->find("Slot"))
        << "a reference in the garage file is relative to the garage";
    // Without a patch the reference still resolves inside the nested instance, not from the
    // garage's root.
    EXPECT_EQ(blue->getComponent<Probe>()->target.get(), blue->find("Body/Wheel"));
    GameObject* wheel = red->find("Body/Wheel");
    EXPECT_TRUE(wheel->activeSelf());
    // The override finds the Probe already on the wheel by its type and changes it, so the other
    // fields keep their values, as the next check shows.
    EXPECT_EQ(wheel->getComponent<Probe>()->count, 9);
    // "#Body" was written in the car's file, so it means the Body inside "Red"; the garage's own
    // root has no child of that name.
    EXPECT_EQ(wheel->getComponent<Probe>()->peer.get(), red->find("Body")->getComponent<Probe>());
}

// A template with "base" is laid over the other one: components are matched by type and children
// by name, and children without a match are appended.
TEST_F(TemplateTest, BaseTemplateIsExtended) {
    assets.add("Rescue/Story.json", R"({
      "name": "Story",
      "components": [{"type": "Probe", "label": "안녕", "count": 1}],
      "children": [{"name": "Voice", "components": [{"type": "Probe", "label": "ko_voice"}]},
                   {"name": "Art"}]})");
    assets.add("Rescue_En/Story.json", R"({
      "base": "Rescue/Story",
      "components": [{"type": "Probe", "label": "hello"}],
      "children": [{"name": "Voice", "components": [{"type": "Probe", "label": "en_voice"}]},
                   {"name": "Extra"}]})");
    auto t = Template::load("Rescue_En/Story");
    ASSERT_TRUE(t);
    GameObject* s = t->instantiate();
    // The extending file gives no name, so the base's name is kept.
    EXPECT_EQ(s->name(), "Story");
    EXPECT_EQ(s->getComponent<Probe>()->label, "hello");
    // Only the label was replaced; the count of 1 comes from the base.
    EXPECT_EQ(s->getComponent<Probe>()->count, 1);
    EXPECT_EQ(s->find("Voice")->getComponent<Probe>()->label, "en_voice");
    // Base children keep their order and new ones follow: Voice, which was patched in place, then
    // Art, then Extra.
    ASSERT_EQ(s->childCount(), 3u);
    EXPECT_EQ(s->child(1)->name(), "Art");
    EXPECT_EQ(s->child(2)->name(), "Extra");
    // The base itself is unchanged.
    EXPECT_EQ(Template::load("Rescue/Story")->instantiate()->getComponent<Probe>()->label, "안녕");
}

// Every text here must make the load return null and log an error that lets an author find the
// spot: the file, the path of the node and the field.
TEST_F(TemplateTest, LoadErrorsNameFileNodeAndField) {
    struct Case {
        const char* what;
        const char* json;
        // All of these have to appear in one and the same error line.
        std::vector<std::string> mustMention;
    };
    // The numbers probe different limits. 3e38 still fits a float but lies far outside the allowed
    // positions. 1e308 fits a double but would become infinite as a float. 4294967296 is 2^32,
    // which would wrap to 0 if cut to 32 bits. 1e300 has no fraction but is far beyond any integer
    // type.
    const Case cases[] = {
        {"malformed", R"({"name": "A", "children": [)", {"Bad.json", "not valid JSON"}},
        {"unknown type",
         R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]})",
         {"Bad.json", "A/B", "Nope"}},
        {"unknown field",
         R"({"name": "A", "components": [{"type": "Probe", "colour": 1}]})",
         {"Bad.json", "\"A\"", "Probe.colour", "unknown field"}},
        {"wrong type",
         R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "count": "three"}]}]})",
         {"Bad.json", "A/B", "Probe.count", "integer"}},
        {"wrong list item",
         R"({"name": "A", "components": [{"type": "Probe", "list": [1, "x"]}]})",
         {"Probe.list", "[1]"}},
        {"missing reference",
         R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "target": "#Nowhere"}]}]})",
         {"Bad.json", "A/B", "Probe.target", "Nowhere"}},
        {"reference without component",
         R"({"name": "A", "components": [{"type": "Probe", "peer": "#C"}], "children": [{"name": "C"}]})",
         {"Probe.peer", "C"}},
        {"unknown enum",
         R"({"name": "A", "components": [{"type": "Probe", "mood": "Grumpy"}]})",
         {"Probe.mood", "Grumpy"}},
        {"unknown key", R"({"name": "A", "colour": 1})", {"\"A\"", "colour"}},
        {"missing template",
         R"({"name": "A", "children": [{"template": "Gone"}]})",
         {"Bad.json", "Gone"}},
        {"self instance",
         R"({"name": "A", "children": [{"template": "Bad"}]})",
         {"includes itself"}},
        {"not an object", R"([1, 2])", {"Bad.json"}},
        {"absurd position",
         R"({"name": "A", "transform": {"position": [3e38, 0, 0]}})",
         {"Bad.json", "transform.position", "within -100000 and 100000"}},
        {"absurd scale",
         R"({"name": "A", "transform": {"scale": [1, 1e308]}})",
         {"Bad.json", "transform.scale", "finite"}},
        {"absurd rotation",
         R"({"name": "A", "transform": {"rotation": [0, 0, 1e6]}})",
         {"Bad.json", "transform.rotation", "36000"}},
        {"float beyond float",
         R"({"name": "A", "components": [{"type": "Probe", "speed": 1e308}]})",
         {"Bad.json", "Probe.speed", "finite"}},
        {"integer beyond int",
         R"({"name": "A", "components": [{"type": "Probe", "count": 4294967296}]})",
         {"Bad.json", "Probe.count", "4294967296"}},
        {"huge float as integer",
         R"({"name": "A", "components": [{"type": "Probe", "count": 1e300}]})",
         {"Bad.json", "Probe.count", "integer"}},
    };
    for (const Case& c : cases) {
        // Every case reuses the path "Bad", so anything kept from the previous text has to go
        // before the file is rewritten.
        Resources::unloadAll();
        assets.add("Bad.json", c.json);
        LogCapture log;
        EXPECT_EQ(Template::load("Bad"), nullptr) << c.what;
        bool found = false;
        for (const auto& line : log.lines()) {
            // Warnings do not count: a refused template has to be reported as an error.
            if (line.level != LogLevel::Error) continue;
            // Starts true and is cleared by the first missing fragment, so fragments spread over
            // several lines do not add up to a match.
            bool all = true;
            for (const auto& m : c.mustMention)
                all &= line.text.find(m) != std::string::npos;
            found |= all;
        }
        // On failure the last logged line is printed; the check for an empty log keeps back() from
        // being called on an empty list.
        EXPECT_TRUE(found) << c.what << ": "
                           << (log.lines().empty() ? "(no log)" : log.lines().back().text);
    }
}

// `levels` nodes, each the only child of the one above, under a root of that name.
std::string nestedNodes(int levels, const std::string& leaf = R"({"name": "leaf"})") {
    // Opens all the levels, places the leaf, then closes them. With levels = 2 the result is n, n,
    // leaf: the leaf lies two levels below the root. Loops instead of recursion keep 10000 levels
    // from using up the test's own stack.
    std::string s;
    for (int i = 0; i < levels; ++i)
        s += R"({"name": "n", "children": [)";
    s += leaf;
    for (int i = 0; i < levels; ++i)
        s += "]}";
    return s;
}

// Two limits are at work: one on JSON nesting, checked on the text, and one on node depth, which
// also counts the nodes that an instance brings in. The numbers in the expected messages are
// literals and must follow if a limit changes.
TEST_F(TemplateTest, NestingBeyondTheLimitsIsRefusedNamingTheFile) {
    struct Case {
        std::string what;
        std::string json;
        std::string says;  // empty: loads
    };
    const int limit = Template::kMaxNodeDepth;
    // Each node opens an object and an array, so 101 levels nest the JSON about 203 deep. That is
    // under 256, and the node limit answers; 1000 levels meet the JSON limit first. In the last
    // case the instance sits 51 levels down and "Half" reaches 50 further, giving 101, although
    // each file alone is within the limit.
    const Case cases[] = {
        {"10000 levels", nestedNodes(10000), "nested deeper than 256 levels"},
        {"1000 levels", nestedNodes(1000), "nested deeper than 256 levels"},
        {"one level over the node limit", nestedNodes(limit + 1), "nodes nested deeper than 100"},
        {"at the node limit", nestedNodes(limit), ""},
        {"an instance that reaches past the limit",
         nestedNodes(limit / 2 + 1, R"({"template": "Half"})"), "nests nodes deeper than 100"},
    };
    // Stays on disk for all the cases, since unloadAll drops loaded assets and not files.
    assets.add("Half.json", nestedNodes(limit / 2));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Resources::unloadAll();
        assets.add("Bad.json", c.json);
        LogCapture log;
        auto t = Template::load("Bad");
        if (c.says.empty()) {
            ASSERT_NE(t, nullptr);
            // The height counts levels below the root, so a chain of 100 nodes plus its leaf has
            // height 100.
            EXPECT_EQ(t->height(), limit);
            continue;
        }
        EXPECT_EQ(t, nullptr);
        EXPECT_TRUE(log.contains(LogLevel::Error, "Bad.json")) << "names the file";
        EXPECT_TRUE(log.contains(LogLevel::Error, c.says));
    }
}

// Builds a line of templates, each instancing the next, to show that the depth of instancing is
// limited even when no template includes itself.
TEST_F(TemplateTest, InstancesChainedTooDeepAreRefused) {
    // With a limit of 16 this is 20: T0 to T19 each instance the next one, and T20 ends the line.
    const int chain = Template::kMaxInstanceDepth + 4;
    for (int i = 0; i < chain; ++i) {
        assets.add("Chain/T" + std::to_string(i) + ".json",
                   R"({"name": "t", "children": [{"template": "Chain/T)" + std::to_string(i + 1) +
                       R"("}]})");
    }
    assets.add("Chain/T" + std::to_string(chain) + ".json", R"({"name": "end"})");
    LogCapture log;
    EXPECT_EQ(Template::load("Chain/T0"), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "instanced inside each other more than 16 deep"));
    // The second load has to start fresh, without anything the refused one may have left behind.
    Resources::unloadAll();
    // 20 - 16 + 1 = 5, and T5 to T20 are exactly 16 templates, the longest chain allowed.
    EXPECT_NE(Template::load("Chain/T" + std::to_string(chain - Template::kMaxInstanceDepth + 1)),
              nullptr)
        << "a chain within the limit loads";
}

// The missing sprite is only a warning and the template still loads. The warning must name the
// asking file, as the sprite's path alone would not show where to look.
TEST_F(TemplateTest, AMissingResourceNamesTheTemplateThatAskedForIt) {
    assets.add("Asks.json",
               R"({"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "No/Such"}]})");
    LogCapture log;
    ASSERT_NE(Template::load("Asks"), nullptr) << "a missing picture is not a load failure";
    EXPECT_TRUE(log.contains(LogLevel::Warning, "resource not found: No/Such (asked for by"));
    // Checked apart from the start of the message, so the text between the two fragments, such as
    // a directory, does not matter.
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Asks.json)"));
}

// Asking for a path that does not exist gives null and a warning, unlike a file that exists but is
// broken, which is logged as an error.
TEST_F(TemplateTest, MissingResourceIsNullWithAWarning) {
    LogCapture log;
    EXPECT_EQ(Template::load("Nothing/Here"), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Nothing/Here"));
}

TEST_F(TemplateTest, PathsIgnoreLetterCaseButKeepTheStoredSpelling) {
    assets.add("Sound/Bgm/theme.json", R"({"name": "T"})");
    EXPECT_TRUE(Template::load("Sound/bgm/theme"));
    EXPECT_TRUE(Template::load("sound/BGM/Theme"));
    auto listed = Resources::list("sound/bgm");
    ASSERT_EQ(listed.size(), 1u);
    // The listing gives the spelling on disk without the extension, not the spelling that was
    // asked for.
    EXPECT_EQ(listed[0], "Sound/Bgm/theme");
    // Compares the returned pointers: differently spelled requests must share one cache entry, or
    // the same template would be held several times.
    EXPECT_EQ(Template::load("Sound/bgm/theme"), Template::load("SOUND/BGM/THEME"))
        << "one cached copy";
}

// Copies what it can see during awake into plain fields, because looking after instantiate has
// returned could not tell whether the tree was complete at that moment.
class Seer : public Component {
    LW_COMPONENT(Seer, Component)
public:
    size_t childrenAtAwake = 0;
    bool peerAtAwake = false;
    Handle<GameObject> peer;
    void awake() override {
        childrenAtAwake = gameObject()->childCount();
        // A handle that is not yet resolved reads as null here, which is what the test would
        // catch.
        peerAtAwake = peer.get() != nullptr;
    }
    static void fields(Fields<Seer>& f) { f("peer", &Seer::peer); }
};
LW_REGISTER_COMPONENT(Seer);

TEST_F(TemplateTest, AwakeRunsAfterTheWholeTreeIsBuilt) {
    assets.add("S.json", R"({"name": "S", "components": [{"type": "Seer", "peer": "#C/D"}],
                            "children": [{"name": "C", "children": [{"name": "D"}]}]})");
    GameObject* s = Template::load("S")->instantiate();
    auto* seer = s->getComponent<Seer>();
    // Only direct children are counted, so "C" makes one and "D" beneath it does not.
    EXPECT_EQ(seer->childrenAtAwake, 1u);
    // "#C/D" names a grandchild, so both levels had to be built and the reference resolved before
    // awake ran.
    EXPECT_TRUE(seer->peerAtAwake);
}

}  // namespace
}  // namespace lw
