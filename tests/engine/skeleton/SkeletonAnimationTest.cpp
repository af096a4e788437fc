/*
 * Checks the rig stored under Characters/Tarvo, first as bare data and then as a component on a
 * live object. One fixture loads the rig from the source assets, and its tests pose plain
 * Skeletons by hand or through an AnimationState and compare the results. A derived fixture adds a
 * headless engine, builds an object from template JSON and reads the pose back after a counted
 * number of frames. The resource root and the time scale are shared by the whole process, so
 * whatever changes them has to put them back.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "SkeletonTestData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/skeleton/SkeletonSystem.h"
#include "engine/testing/HeadlessRunner.h"

namespace lw {
namespace {

// Relative to the resource root and without an extension. The template JSON in the component tests
// spells the same path out, so moving the rig means changing both.
constexpr const char* kTarvo = "Characters/Tarvo/Tarvo";
// Frame counts below turn into seconds through this step: 18 frames are 0.3 s and 60 frames are 1
// s.
constexpr float kFrame = 1.0f / 60;
constexpr float kTol = 1e-3f;

class TarvoRig : public ::testing::Test {
protected:
    // The root has to be set before the load, which resolves its path against it. A fatal failure
    // here keeps the test body from running, so the bodies can dereference `data` unchecked.
    void SetUp() override {
        Resources::setRoot(LW_SOURCE_ASSETS);
        data = Resources::load<SkeletonData>(kTarvo);
        ASSERT_TRUE(data);
    }
    // Runs even when SetUp failed, so tests that come later in the same process do not inherit the
    // source asset root.
    void TearDown() override { Resources::setRoot("assets"); }
    std::shared_ptr<SkeletonData> data;
};

// The value of attribute `name` on the <svg> element of `text`.
bool svgAttribute(const std::string& text, const std::string& name, float& out) {
    // A plain text search, not an XML parse: the attribute must follow a space and use double
    // quotes. That leading space also keeps "width" from matching inside "stroke-width".
    size_t tag = text.find("<svg");
    if (tag == std::string::npos) return false;
    // The end of the opening tag bounds the search; otherwise the width of a child element would
    // pass for the size of a picture that states none.
    size_t close = text.find('>', tag);
    size_t at = text.find(" " + name + "=\"", tag);
    if (at == std::string::npos || at > close) return false;
    // The 3 skips the space, the equals sign and the quote, so for "width" the number starts 8
    // characters on. stof stops at the first character that is not part of a number, so the rest
    // of the file does no harm.
    out = std::stof(text.substr(at + name.size() + 3));
    return true;
}

// The width and height attributes of an SVG file: its size in design units.
bool svgSize(const std::string& file, float& w, float& h) {
    // A file that cannot be opened leaves the buffer empty; no <svg> tag is found then and the
    // result is false.
    std::ifstream in(file);
    std::stringstream buf;
    buf << in.rdbuf();
    return svgAttribute(buf.str(), "width", w) && svgAttribute(buf.str(), "height", h);
}

TEST_F(TarvoRig, EveryPartIsAnSvgOfTheSizeItIsDrawnAt) {
    int parts = 0;
    for (const SlotData& slot : data->slots()) {
        // Goes through all attachments of the slot, not just the one shown in the setup pose, so
        // pictures that appear only during an animation are covered too.
        for (const RegionAttachment& att : slot.attachments) {
            auto file = Resources::locate(att.image, {".svg"});
            ASSERT_TRUE(file) << slot.name << "/" << att.name << ": no picture " << att.image;
            float w = 0, h = 0;
            ASSERT_TRUE(svgSize(file->file.string(), w, h)) << file->file;
            // The rig holds sizes in units, so they are scaled back to pixels: 0.4 units times 100
            // is a 40 pixel picture. The default scale is used here, so a rig with its own
            // pixelsPerUnit would not match.
            EXPECT_NEAR(w, att.width * SkeletonData::kDefaultPixelsPerUnit, kTol) << att.image;
            EXPECT_NEAR(h, att.height * SkeletonData::kDefaultPixelsPerUnit, kTol) << att.image;
            ++parts;
        }
    }
    // Without a lower bound, a rig with no slots or attachments would pass, since the loops would
    // check nothing.
    EXPECT_GE(parts, 10);
}

TEST_F(TarvoRig, HasIdleCheerAndSurprisedOfReadableLength) {
    for (const char* name : {"1", "2", "3"}) {
        const Animation* a = data->findAnimation(name);
        ASSERT_TRUE(a) << name;
        EXPECT_GE(a->duration, 0.5f) << name;
        EXPECT_LE(a->duration, 2.0f) << name;
    }
    // Idle loops seamlessly: its pose at the end is its pose at the start.
    Skeleton start(data), end(data);
    data->findAnimation("1")->apply(start, 0);
    data->findAnimation("1")->apply(end, data->findAnimation("1")->duration);
    for (size_t i = 0; i < start.bones().size(); ++i) {
        EXPECT_NEAR(start.bones()[i].rotation, end.bones()[i].rotation, kTol)
            << start.bones()[i].data().name;
        EXPECT_NEAR(start.bones()[i].y, end.bones()[i].y, kTol) << start.bones()[i].data().name;
        EXPECT_NEAR(start.bones()[i].scaleY, end.bones()[i].scaleY, kTol)
            << start.bones()[i].data().name;
    }
    for (size_t i = 0; i < start.slots().size(); ++i) {
        EXPECT_EQ(start.slots()[i].attachment, end.slots()[i].attachment)
            << start.slots()[i].data().name;
    }
}

// Every animation keys what the others move, so a switch without a setup pose leaves nothing
// behind.
TEST_F(TarvoRig, EachAnimationReturnsEveryPartTheOthersMove) {
    for (const char* from : {"2", "3"}) {
        // `moved` takes a pose from 2 or 3 and then 1 on top, while `fresh` gets 1 alone. A bone
        // or slot that the first animation changed and 1 does not key keeps its old value in
        // `moved` and shows up as a difference.
        Skeleton moved(data), fresh(data);
        data->findAnimation(from)->apply(moved, data->findAnimation(from)->duration * 0.4f);
        data->findAnimation("1")->apply(moved, 0.1f);
        data->findAnimation("1")->apply(fresh, 0.1f);
        for (size_t i = 0; i < moved.bones().size(); ++i) {
            const Bone& a = moved.bones()[i];
            const Bone& b = fresh.bones()[i];
            EXPECT_NEAR(a.rotation, b.rotation, kTol) << from << " " << a.data().name;
            EXPECT_NEAR(a.x, b.x, kTol) << from << " " << a.data().name;
            EXPECT_NEAR(a.y, b.y, kTol) << from << " " << a.data().name;
            EXPECT_NEAR(a.scaleX, b.scaleX, kTol) << from << " " << a.data().name;
        }
        for (size_t i = 0; i < moved.slots().size(); ++i) {
            EXPECT_EQ(moved.slots()[i].attachment, fresh.slots()[i].attachment) << from;
            EXPECT_NEAR(moved.slots()[i].color.a, fresh.slots()[i].color.a, kTol) << from;
        }
    }
}

// Layered tracks pose exactly as applying each track's animation from the lowest up.
TEST_F(TarvoRig, LayeredTracksMatchApplyingEachFromTheLowestUp) {
    AnimationState state(data);
    // The track numbers have gaps on purpose of the check: order must come from the number, not
    // from neighbouring slots.
    state.setAnimation(0, "1", true);
    state.setAnimation(3, "2", true, 0.3f);
    state.setAnimation(30, "3", false, 0.1f);
    for (int frame = 0; frame < 50; ++frame) {
        state.update(kFrame);
        // New skeletons for each frame keep one frame's pose from leaking into the next
        // comparison.
        Skeleton layered(data), byHand(data);
        state.apply(layered);
        // Ascending order matters: where two animations key the same value, the one applied last,
        // on the higher track, has its say last.
        for (int track : {0, 3, 30}) {
            auto e = state.current(track);
            // The entry is used unchecked, so all three tracks must stay current for the 50
            // frames, about 0.83 s, including track 30, which does not loop.
            e->animation->apply(byHand, e->animationTime());
        }
        for (size_t i = 0; i < layered.bones().size(); ++i) {
            const Bone& a = layered.bones()[i];
            const Bone& b = byHand.bones()[i];
            // Compared exactly, without a tolerance, so both ways must go through the same float
            // arithmetic. ASSERT stops at the first mismatch instead of repeating it over the
            // remaining frames.
            ASSERT_EQ(a.rotation, b.rotation) << a.data().name << " at frame " << frame;
            ASSERT_EQ(a.x, b.x) << a.data().name;
            ASSERT_EQ(a.y, b.y) << a.data().name;
            ASSERT_EQ(a.scaleX, b.scaleX) << a.data().name;
            ASSERT_EQ(a.scaleY, b.scaleY) << a.data().name;
        }
        for (size_t i = 0; i < layered.slots().size(); ++i) {
            ASSERT_EQ(layered.slots()[i].color, byHand.slots()[i].color)
                << layered.slots()[i].data().name;
            ASSERT_EQ(layered.slots()[i].attachment, byHand.slots()[i].attachment);
        }
    }
}

class SkeletonAnimationComponent : public TarvoRig {
protected:
    // Wraps one component's JSON in a template for an object and instantiates it. `active` is
    // spliced in as a JSON literal. ASSERT cannot be used in a function that returns a value, so a
    // parse failure is recorded with EXPECT and the caller gets null.
    GameObject* instantiate(const std::string& componentJson, bool active = true) {
        std::string error;
        auto tpl =
            Template::parse(nlohmann::json::parse(R"({"name": "Tarvo", "active": )" +
                                                  std::string(active ? "true" : "false") +
                                                  R"(, "components": [)" + componentJson + "]}"),
                            "tarvo.json", error);
        EXPECT_TRUE(tpl) << error;
        return tpl ? tpl->instantiate() : nullptr;
    }
    // Built with the fixture, so the engine is there before SetUp loads the rig, and it is torn
    // down before the base class lets go of `data`.
    HeadlessRunner run{kFrame};
};

TEST_F(SkeletonAnimationComponent, TemplateStartsItsAnimationAndFramesAdvanceAndPoseIt) {
    GameObject* o = instantiate(
        R"({"type": "SkeletonAnimation", "skeletonData": "Characters/Tarvo/Tarvo", "animationName": "1"})");
    ASSERT_TRUE(o);
    auto* s = o->getComponent<SkeletonAnimation>();
    ASSERT_TRUE(s);
    // No frame has run yet: the animation named in the template must already be on track 0 after
    // instantiation.
    ASSERT_TRUE(s->state().current(0));
    EXPECT_EQ(s->state().current(0)->animation->name, "1");
    EXPECT_TRUE(s->state().current(0)->loop);

    int completions = 0;
    s->addCompleteListener([&](int track, float, float) { completions += track == 0; });
    // Read before the first frame, as the height the bounce is measured against.
    const float setupY = s->bonePosition("body").y;
    run.runFrames(18);  // 0.3 s: the idle bounce is at its lowest
    EXPECT_NEAR(s->state().current(0)->trackTime, 18 * kFrame, kTol);
    EXPECT_LT(s->bonePosition("body").y, setupY - 0.02f);  // 2 picture pixels
    run.runFrames(60);                                     // past the end of the first 1.2 s pass
    // 18 + 60 frames are 1.3 s, past the loop end at 1.2 s but short of the next at 2.4 s, so
    // exactly one completion is due.
    EXPECT_EQ(completions, 1);
}

TEST_F(SkeletonAnimationComponent, FrozenByTimeScaleAndStoppedWhenDisabled) {
    GameObject* o = instantiate(
        R"({"type": "SkeletonAnimation", "skeletonData": "Characters/Tarvo/Tarvo", "animationName": "2"})");
    auto* s = o->getComponent<SkeletonAnimation>();
    run.runFrames(3);
    float t = s->state().current(0)->trackTime;
    Time::setTimeScale(0);
    run.runFrames(5);
    EXPECT_FLOAT_EQ(s->state().current(0)->trackTime, t);
    // Back to 1 before the component is disabled, so that the standstill checked next can come
    // only from disabling.
    Time::setTimeScale(1);
    s->setEnabled(false);
    run.runFrames(5);
    EXPECT_FLOAT_EQ(s->state().current(0)->trackTime, t);
    s->setEnabled(true);
    run.runFrames(1);
    // Time resumes where it stopped, one frame on. Catching up on the five disabled frames would
    // give t + 6 * kFrame.
    EXPECT_NEAR(s->state().current(0)->trackTime, t + kFrame, kTol);
}

TEST_F(SkeletonAnimationComponent, BonesBySceneSpaceAndMissingNamesWarn) {
    GameObject* o =
        instantiate(R"({"type": "SkeletonAnimation", "skeletonData": "Characters/Tarvo/Tarvo"})");
    auto* s = o->getComponent<SkeletonAnimation>();
    o->transform().setLocalPosition({100, 50, 0});
    o->transform().setLocalScale({2, 2, 1});
    Vec2 local = s->bonePosition("cab");
    Vec3 world = s->boneWorldPosition("cab");
    // The object scales first and then moves: a bone at local x 0.6 lands at 100 + 2 * 0.6 =
    // 101.2.
    EXPECT_NEAR(world.x, 100 + 2 * local.x, kTol);
    EXPECT_NEAR(world.y, 50 + 2 * local.y, kTol);

    s->setBoneLocalScale("body", {2, 2});
    // "cab" itself was not scaled; the 2 reaches it from "body" through the bone hierarchy, with
    // no frame run in between.
    EXPECT_NEAR(s->boneScale("cab").x, 2, kTol);
    s->setSlotAlpha("mouth", 0.5f);
    EXPECT_FLOAT_EQ(s->slotAlpha("mouth"), 0.5f);

    LogCapture log;
    EXPECT_FALSE(s->findBone("tail"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "\"tail\""));
    EXPECT_TRUE(log.contains(LogLevel::Warning, kTarvo));
}

TEST_F(SkeletonAnimationComponent, BonesReadBeforeTheObjectIsFirstActive) {
    GameObject* o = instantiate(
        R"({"type": "SkeletonAnimation", "skeletonData": "Characters/Tarvo/Tarvo"})", false);
    auto* s = o->getComponent<SkeletonAnimation>();
    LogCapture log;
    // An inactive object must still give a computed pose; a position left at zero would fail this.
    EXPECT_GT(s->bonePosition("cab").x, 0.5f);
    EXPECT_EQ(log.count(LogLevel::Warning), 0u);
}

TEST_F(SkeletonAnimationComponent, PlayFromSetupPoseDropsEveryTrackAndThePoseTheyLeft) {
    GameObject* o = instantiate(
        R"({"type": "SkeletonAnimation", "skeletonData": "Characters/Tarvo/Tarvo", "animationName": "1"})");
    auto* s = o->getComponent<SkeletonAnimation>();
    const float setupY = s->bonePosition("body").y;
    s->setAnimation(3, "2", false);
    run.runFrames(18);
    // A scale set by hand belongs to no track, so dropping the tracks alone would not undo it.
    s->setBoneLocalScale("body", {2, 2});
    ASSERT_TRUE(s->playFromSetupPose(1, "3", false));
    EXPECT_FALSE(s->state().current(0));
    EXPECT_FALSE(s->state().current(3));
    ASSERT_TRUE(s->state().current(1));
    EXPECT_EQ(s->state().current(1)->animation->name, "3");
    EXPECT_NEAR(s->bonePosition("body").y, setupY, kTol) << "back in the setup pose at once";
    EXPECT_NEAR(s->boneScale("cab").x, 1, kTol);
    EXPECT_FALSE(s->playFromSetupPose(1, "no such animation", true));
}

TEST_F(SkeletonAnimationComponent, QuadsFollowDrawOrderWithSkeletonTimesSlotAlpha) {
    GameObject* o =
        instantiate(R"({"type": "SkeletonAnimation", "skeletonData": "Characters/Tarvo/Tarvo"})");
    auto* s = o->getComponent<SkeletonAnimation>();
    s->setAlpha(0.5f);
    s->setSlotAlpha("hook", 0);
    std::vector<SkeletonQuad> quads;
    s->collectQuads(quads);
    std::vector<std::string> order;
    // Names are gathered in quad order, so order[i] and quads[i] speak of the same quad below.
    for (const auto& q : quads)
        order.push_back(q.attachment->name);
    // The shadow's setup alpha is 0.25; the hidden hook is left out.
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(order[0], "shadow");
    EXPECT_EQ(order[1], "hook_arm");
    EXPECT_EQ(order[2], "body");
    EXPECT_EQ(order.back(), "smile");
    // Skeleton alpha times slot alpha: 0.5 * 0.25 for the shadow, and 0.5 * 1 for the next quad.
    EXPECT_NEAR(quads[0].color.a, 0.125f, kTol);
    EXPECT_NEAR(quads[1].color.a, 0.5f, kTol);
}

TEST_F(SkeletonAnimationComponent, CompletionListenerMayDestroyTheObject) {
    GameObject* o =
        instantiate(R"({"type": "SkeletonAnimation", "skeletonData": "Characters/Tarvo/Tarvo"})");
    auto* s = o->getComponent<SkeletonAnimation>();
    s->setAnimation(1, "3", false);
    // Taken while the object is alive, because the raw pointer must not be touched after the
    // listener has destroyed it.
    Handle<GameObject> h(o);
    s->addCompleteListener([o](int, float, float) { GameObject::destroy(o); });
    // The listener fires from inside the update of the very component it destroys. One second must
    // be enough for animation 3 to finish.
    run.runFrames(60);
    EXPECT_FALSE(h);
    EXPECT_EQ(run.engine().system<SkeletonSystem>().count(), 0u);
}

}  // namespace
}  // namespace lw
