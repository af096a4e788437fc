// The rescue line's pictures, skeletons and clips: every one the rescue templates use exists and
// loads; the rigs have the animations, bones and slots the games play and read; charges reverse
// exactly; loops close; and each screen renders (PNGs under <build>/art-preview to look at).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/testing/HeadlessRunner.h"

namespace lw {
namespace {

enum class Kind { Picture, Skeleton, Voice, Effect, Template };

struct Asset {
    Kind kind;
    // Resource path; for voices the path under "Game/Rescue/" and "Game/Rescue_En/".
    const char* path;
    // Skeletons: animation names, then "bone:NAME" or "slot:NAME" the games read.
    std::vector<const char*> needs = {};
};

constexpr const char* kKorean = "Game/Rescue/";
constexpr const char* kEnglish = "Game/Rescue_En/";

// Every resource the rescue templates name, by kind.
const std::vector<Asset>& rescueAssets() {
    static const std::vector<Asset> table = {
        // Characters: idle, cheer, react; driving rigs for the sticker step.
        {Kind::Skeleton, "Characters/Tarvo/Tarvo", {"1", "2", "3", "bone:body"}},
        {Kind::Skeleton, "Characters/Skeen/Skeen", {"1", "2", "3", "bone:rotor"}},
        {Kind::Skeleton, "Characters/Corra/Corra", {"1", "2", "3", "slot:siren"}},
        {Kind::Skeleton, "Characters/Dunmo/Dunmo", {"1", "2", "3", "slot:drill"}},
        {Kind::Skeleton, "Characters/Tarvo/Tarvo_drive", {"1"}},
        {Kind::Skeleton, "Characters/Skeen/Skeen_drive", {"1"}},
        {Kind::Skeleton, "Characters/Corra/Corra_drive", {"1"}},
        {Kind::Skeleton, "Characters/Dunmo/Dunmo_drive", {"1"}},
        {Kind::Skeleton,
         "Characters/Pipsa/Pipsa",
         {"1", "2", "3", "idle", "bone:ring", "slot:tears"}},
        {Kind::Skeleton, "Characters/Rello/Rello", {"1", "2", "bone:spanner"}},
        // Sticker step.
        {Kind::Skeleton, "Game/Rescue/Common/Sticker/Skeletons/success", {"1"}},
        {Kind::Picture, "Game/Rescue/Common/Sticker/Sprites/bg"},
        {Kind::Picture, "Game/Rescue/Common/Sticker/Sprites/sticker_tarvo"},
        {Kind::Picture, "Game/Rescue/Common/Sticker/Sprites/sticker_skeen"},
        {Kind::Picture, "Game/Rescue/Common/Sticker/Sprites/sticker_corra"},
        {Kind::Picture, "Game/Rescue/Common/Sticker/Sprites/sticker_dunmo"},
        {Kind::Picture, "Game/Rescue/Common/Sticker/Sprites/sticker_tarvo_small"},
        {Kind::Picture, "Game/Rescue/Common/Sticker/Sprites/sticker_skeen_small"},
        {Kind::Picture, "Game/Rescue/Common/Sticker/Sprites/sticker_corra_small"},
        {Kind::Picture, "Game/Rescue/Common/Sticker/Sprites/sticker_dunmo_small"},
        {Kind::Picture, "Game/Rescue/Common/Sticker/Sprites/outline_tarvo"},
        {Kind::Picture, "Game/Rescue/Common/Sticker/Sprites/outline_skeen"},
        {Kind::Picture, "Game/Rescue/Common/Sticker/Sprites/outline_corra"},
        {Kind::Picture, "Game/Rescue/Common/Sticker/Sprites/outline_dunmo"},
        {Kind::Voice, "Common/Sticker/Sound/narr"},
        {Kind::Voice, "Common/Sticker/Sound/rello_yaho"},
        {Kind::Voice, "Common/Sticker/Sound/rello_good"},
        {Kind::Voice, "Common/Sticker/Sound/tarvo_start"},
        {Kind::Voice, "Common/Sticker/Sound/skeen_start"},
        {Kind::Voice, "Common/Sticker/Sound/corra_start"},
        {Kind::Voice, "Common/Sticker/Sound/dunmo_start"},
        {Kind::Effect, "Game/Rescue/Common/Sticker/Sound/car_move"},
        {Kind::Effect, "Game/Rescue/Common/Sticker/Sound/skeen_move"},
        {Kind::Effect, "Game/Rescue/Common/Sticker/Sound/snd_siren"},
        // Transformation step: three forms, a background, a bar and lines per character.
        {Kind::Skeleton, "Game/Rescue/Common/Change/Skeletons/tarvo/form_1", {"1", "2", "3"}},
        {Kind::Skeleton, "Game/Rescue/Common/Change/Skeletons/tarvo/form_2", {"1", "2", "3"}},
        {Kind::Skeleton, "Game/Rescue/Common/Change/Skeletons/tarvo/form_3", {"1", "2"}},
        {Kind::Skeleton, "Game/Rescue/Common/Change/Skeletons/skeen/form_1", {"1", "2", "3"}},
        {Kind::Skeleton, "Game/Rescue/Common/Change/Skeletons/skeen/form_2", {"1", "2", "3"}},
        {Kind::Skeleton, "Game/Rescue/Common/Change/Skeletons/skeen/form_3", {"1", "2"}},
        {Kind::Skeleton, "Game/Rescue/Common/Change/Skeletons/corra/form_1", {"1", "2", "3"}},
        {Kind::Skeleton, "Game/Rescue/Common/Change/Skeletons/corra/form_2", {"1", "2", "3"}},
        {Kind::Skeleton, "Game/Rescue/Common/Change/Skeletons/corra/form_3", {"1", "2"}},
        {Kind::Skeleton, "Game/Rescue/Common/Change/Skeletons/dunmo/form_1", {"1", "2", "3"}},
        {Kind::Skeleton, "Game/Rescue/Common/Change/Skeletons/dunmo/form_2", {"1", "2", "3"}},
        {Kind::Skeleton, "Game/Rescue/Common/Change/Skeletons/dunmo/form_3", {"1", "2"}},
        {Kind::Picture, "Game/Rescue/Common/Change/Sprites/bg_tarvo"},
        {Kind::Picture, "Game/Rescue/Common/Change/Sprites/bg_skeen"},
        {Kind::Picture, "Game/Rescue/Common/Change/Sprites/bg_corra"},
        {Kind::Picture, "Game/Rescue/Common/Change/Sprites/bg_dunmo"},
        {Kind::Picture, "Game/Rescue/Common/Change/Sprites/progress_frame"},
        {Kind::Picture, "Game/Rescue/Common/Change/Sprites/progress_bar"},
        {Kind::Effect, "Game/Rescue/Common/Change/Sound/change_1"},
        {Kind::Effect, "Game/Rescue/Common/Change/Sound/change_2"},
        {Kind::Effect, "Game/Rescue/Common/Change/Sound/change_3"},
        {Kind::Voice, "Common/Change/Sound/tarvo_narr"},
        {Kind::Voice, "Common/Change/Sound/tarvo_1"},
        {Kind::Voice, "Common/Change/Sound/tarvo_2"},
        {Kind::Voice, "Common/Change/Sound/tarvo_3"},
        {Kind::Voice, "Common/Change/Sound/skeen_narr"},
        {Kind::Voice, "Common/Change/Sound/skeen_1"},
        {Kind::Voice, "Common/Change/Sound/skeen_2"},
        {Kind::Voice, "Common/Change/Sound/skeen_3"},
        {Kind::Voice, "Common/Change/Sound/corra_narr"},
        {Kind::Voice, "Common/Change/Sound/corra_1"},
        {Kind::Voice, "Common/Change/Sound/corra_2"},
        {Kind::Voice, "Common/Change/Sound/corra_3"},
        {Kind::Voice, "Common/Change/Sound/dunmo_narr"},
        {Kind::Voice, "Common/Change/Sound/dunmo_1"},
        {Kind::Voice, "Common/Change/Sound/dunmo_2"},
        {Kind::Voice, "Common/Change/Sound/dunmo_3"},
        // Cliff rescue: steps 1, 3 and 5, the cards and the host's narrations.
        {Kind::Picture, "Game/Rescue/RescueCliff/Sprites/bg_road"},
        {Kind::Picture, "Game/Rescue/RescueCliff/Sprites/bg_cliff"},
        {Kind::Picture, "Game/Rescue/RescueCliff/Sprites/bg_sky"},
        {Kind::Picture, "Game/Rescue/RescueCliff/Sprites/rope"},
        {Kind::Picture, "Game/Rescue/RescueCliff/Sprites/arrow"},
        {Kind::Picture, "Game/Rescue/RescueCliff/Sprites/opening"},
        {Kind::Picture, "Game/Rescue/RescueCliff/Sprites/ending"},
        {Kind::Picture, "Game/Rescue/RescueCliff/Sprites/card_0"},
        {Kind::Picture, "Game/Rescue/RescueCliff/Sprites/card_1"},
        {Kind::Picture, "Game/Rescue/RescueCliff/Sprites/card_2"},
        {Kind::Picture, "Game/Rescue/RescueCliff/Sprites/card_3"},
        {Kind::Picture, "Game/Rescue/RescueCliff/Sprites/card_4"},
        {Kind::Skeleton, "Game/Rescue/RescueCliff/Skeletons/back", {"1"}},
        {Kind::Skeleton, "Game/Rescue/RescueCliff/Skeletons/tarvo_pull", {"1", "2", "bone:body"}},
        {Kind::Skeleton, "Game/Rescue/RescueCliff/Skeletons/tarvo_cheer", {"1", "2", "3"}},
        {Kind::Skeleton,
         "Game/Rescue/RescueCliff/Skeletons/skeen_pipsa",
         {"1", "2", "3", "slot:cable"}},
        {Kind::Effect, "Game/Rescue/RescueCliff/Sound/snd_skeen_move"},
        {Kind::Effect, "Game/Rescue/RescueCliff/Sound/snd_rope_up"},
        {Kind::Voice, "RescueCliff/Sound/narr_op"},
        {Kind::Voice, "RescueCliff/Sound/narr_ed"},
        {Kind::Voice, "RescueCliff/Sound/card_0"},
        {Kind::Voice, "RescueCliff/Sound/card_1"},
        {Kind::Voice, "RescueCliff/Sound/card_2"},
        {Kind::Voice, "RescueCliff/Sound/card_3"},
        {Kind::Voice, "RescueCliff/Sound/card_4"},
        {Kind::Voice, "RescueCliff/Sound/snd_pipsa_scare"},
        {Kind::Voice, "RescueCliff/Sound/snd_skeen_msg"},
        {Kind::Voice, "RescueCliff/Sound/snd_tarvo_msg"},
        {Kind::Voice, "RescueCliff/Sound/narr_3"},
        {Kind::Voice, "RescueCliff/Sound/narr_5"},
        {Kind::Voice, "RescueCliff/Sound/snd_pipsa_cry"},
        {Kind::Voice, "RescueCliff/Sound/snd_tarvo_pull"},
        {Kind::Voice, "RescueCliff/Sound/snd_skeen_power"},
        {Kind::Voice, "RescueCliff/Sound/snd_tarvo_great"},
        {Kind::Voice, "RescueCliff/Sound/snd_skeen_drop"},
        {Kind::Voice, "RescueCliff/Sound/snd_pipsa_thanks"},
        // Shared pieces the rescue steps use as they stand.
        {Kind::Template, "default/blind"},
        {Kind::Picture, "default/layer"},
        {Kind::Effect, "Sound/snd_click"},
        {Kind::Effect, "Sound/twinkle_1"},
        {Kind::Effect, "Sound/snd_jump"},
        {Kind::Effect, "Sound/Bgm/bgm_go"},
        {Kind::Effect, "Sound/Bgm/bgm_silly"},
    };
    return table;
}

std::vector<const Asset*> ofKind(Kind kind) {
    std::vector<const Asset*> out;
    for (const Asset& a : rescueAssets()) {
        if (a.kind == kind) out.push_back(&a);
    }
    return out;
}

std::shared_ptr<SkeletonData> loadRig(const char* path) {
    return Resources::load<SkeletonData>(path);
}

class RescueAssets : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        AudioDevice::setHeadless(true);
        Resources::setRoot(LW_SOURCE_ASSETS);
    }
    void TearDown() override {
        Resources::unloadAll();
        AudioDevice::setBackend(AudioBackend::Auto);
        Resources::setRoot("assets");
    }
};

TEST_F(RescueAssets, EveryPictureSkeletonTemplateAndClipLoads) {
    constexpr double kMinClip = 0.02;
    constexpr double kMinVoice = 0.5;
    constexpr double kMaxVoice = 8.0;
    constexpr double kMaxLoop = 16.0;
    HeadlessRunner run;
    for (const Asset& a : rescueAssets()) {
        SCOPED_TRACE(a.path);
        switch (a.kind) {
            case Kind::Picture: {
                auto sprite = Resources::load<Sprite>(a.path);
                ASSERT_NE(sprite, nullptr);
                EXPECT_GT(sprite->size().x, 0);
                break;
            }
            case Kind::Skeleton: {
                auto rig = loadRig(a.path);
                ASSERT_NE(rig, nullptr);
                for (const char* need : a.needs) {
                    std::string n = need;
                    if (n.starts_with("bone:")) {
                        EXPECT_GE(rig->findBone(n.substr(5)), 0) << n;
                    } else if (n.starts_with("slot:")) {
                        EXPECT_GE(rig->findSlot(n.substr(5)), 0) << n;
                    } else {
                        EXPECT_NE(rig->findAnimation(n), nullptr) << "animation " << n;
                    }
                }
                break;
            }
            case Kind::Template:
                EXPECT_NE(Template::load(a.path), nullptr);
                break;
            case Kind::Voice:
                for (const char* folder : {kKorean, kEnglish}) {
                    std::string path = std::string(folder) + a.path;
                    auto clip = Resources::load<AudioClip>(path);
                    ASSERT_NE(clip, nullptr) << path;
                    EXPECT_GE(clip->length(), kMinVoice) << path;
                    EXPECT_LE(clip->length(), kMaxVoice) << path;
                }
                break;
            case Kind::Effect: {
                auto clip = Resources::load<AudioClip>(a.path);
                ASSERT_NE(clip, nullptr);
                EXPECT_GE(clip->length(), kMinClip);
                EXPECT_LE(clip->length(), kMaxLoop);
                break;
            }
        }
    }
}

// A voice file in the Korean and the English folder for the same line, never only one.
TEST_F(RescueAssets, VoicesComeInBothLanguagesAndPicturesOnlyOnce) {
    namespace fs = std::filesystem;
    for (const Asset* a : ofKind(Kind::Voice)) {
        for (const char* folder : {kKorean, kEnglish}) {
            EXPECT_TRUE(Resources::locate(std::string(folder) + a->path, {".ogg"}))
                << folder << a->path;
        }
    }
    fs::path english = fs::path(LW_SOURCE_ASSETS) / "Game/Rescue_En";
    for (const auto& e : fs::recursive_directory_iterator(english)) {
        std::string ext = e.path().extension().string();
        EXPECT_NE(ext, ".svg") << e.path() << ": pictures live once, in the Korean folder";
        EXPECT_NE(ext, ".png") << e.path();
    }
}

// Every part a rig draws is a picture of the size the rig draws it at.
TEST_F(RescueAssets, EveryRigPartIsAPictureOfItsDrawnSize) {
    constexpr float kTol = 0.01f;
    for (const Asset* a : ofKind(Kind::Skeleton)) {
        SCOPED_TRACE(a->path);
        auto rig = loadRig(a->path);
        ASSERT_NE(rig, nullptr);
        for (const SlotData& slot : rig->slots()) {
            for (const RegionAttachment& att : slot.attachments) {
                auto file = Resources::locate(att.image, {".svg"});
                ASSERT_TRUE(file) << slot.name << "/" << att.name << ": no picture " << att.image;
                std::ifstream in(file->file);
                std::stringstream text;
                text << in.rdbuf();
                std::string s = text.str();
                auto attr = [&](const std::string& key) {
                    size_t at = s.find(" " + key + "=\"");
                    return at == std::string::npos ? -1.0f
                                                   : std::stof(s.substr(at + key.size() + 3));
                };
                EXPECT_NEAR(attr("width"), att.width * SkeletonData::kDefaultPixelsPerUnit, kTol)
                    << att.image;
                EXPECT_NEAR(attr("height"), att.height * SkeletonData::kDefaultPixelsPerUnit, kTol)
                    << att.image;
            }
        }
    }
}

// How far a looping part may have moved at the end of a pass and still look the same: wheels
// and rotors whole turns, the twelve-ray burst 30 degrees, four-pointed sparkles 90, and the
// wave strip one wave (100 pixels, one local unit).
float turnOf(const std::string& bone) {
    if (bone.starts_with("burst")) return 30;
    if (bone.starts_with("sparkle")) return 90;
    return 360;
}
float shiftOf(const std::string& bone) {
    return bone == "waves" ? 1.0f : 0.0f;
}

float wrapped(float d, float period) {
    return period > 0 ? std::remainder(d, period) : d;
}

/// Same pose; for the two ends of a loop, parts may differ by their repeat and stepped
/// pictures may differ (the next pass starts with its first key).
void expectSamePose(const Skeleton& a, const Skeleton& b, const std::string& what,
                    bool loopEnds = false) {
    constexpr float kTol = 2e-3f;
    constexpr float kAngleTol = 0.05f;
    for (size_t i = 0; i < a.bones().size(); ++i) {
        const Bone& x = a.bones()[i];
        const Bone& y = b.bones()[i];
        const std::string& name = x.data().name;
        float dr = x.rotation - y.rotation;
        float dx = x.x - y.x;
        if (loopEnds) {
            dr = wrapped(dr, turnOf(name));
            dx = wrapped(dx, shiftOf(name));
        }
        EXPECT_NEAR(dr, 0, kAngleTol) << what << " bone " << name;
        EXPECT_NEAR(dx, 0, kTol) << what << " bone " << name;
        EXPECT_NEAR(x.y, y.y, kTol) << what << " bone " << name;
        EXPECT_NEAR(x.scaleX, y.scaleX, kTol) << what << " bone " << name;
        EXPECT_NEAR(x.scaleY, y.scaleY, kTol) << what << " bone " << name;
    }
    for (size_t i = 0; i < a.slots().size(); ++i) {
        if (!loopEnds) {
            EXPECT_EQ(a.slots()[i].attachment, b.slots()[i].attachment)
                << what << " slot " << a.slots()[i].data().name;
        }
        EXPECT_NEAR(a.slots()[i].color.a, b.slots()[i].color.a, kTol)
            << what << " slot " << a.slots()[i].data().name;
    }
}

// Releasing a charge plays "3" from the mirrored time: "3" at E - t must look like "2" at t.
TEST_F(RescueAssets, TheBackwardsChargeMirrorsTheCharge) {
    // Off the step times of attachment keys, so both sides show the same picture.
    const float times[] = {0.04f, 0.52f, 1.23f, 1.97f, 2.61f};
    for (const char* key : {"tarvo", "skeen", "corra", "dunmo"}) {
        for (const char* form : {"form_1", "form_2"}) {
            std::string path =
                std::string("Game/Rescue/Common/Change/Skeletons/") + key + "/" + form;
            SCOPED_TRACE(path);
            auto rig = loadRig(path.c_str());
            ASSERT_NE(rig, nullptr);
            const Animation* charge = rig->findAnimation("2");
            const Animation* back = rig->findAnimation("3");
            ASSERT_TRUE(charge && back);
            ASSERT_FLOAT_EQ(charge->duration, back->duration);
            for (float t : times) {
                Skeleton forward(rig), backward(rig);
                charge->apply(forward, t);
                back->apply(backward, charge->duration - t);
                expectSamePose(forward, backward, "t=" + std::to_string(t));
            }
        }
    }
}

// Looping animations end where they start; wheels and rotors may have turned whole turns.
TEST_F(RescueAssets, LoopsCloseOnThemselves) {
    struct Loop {
        const char* path;
        const char* anim;
    };
    const Loop loops[] = {
        {"Characters/Skeen/Skeen", "1"},
        {"Characters/Corra/Corra", "1"},
        {"Characters/Dunmo/Dunmo", "1"},
        {"Characters/Pipsa/Pipsa", "1"},
        {"Characters/Rello/Rello", "1"},
        {"Characters/Rello/Rello", "2"},
        {"Characters/Tarvo/Tarvo_drive", "1"},
        {"Characters/Skeen/Skeen_drive", "1"},
        {"Characters/Corra/Corra_drive", "1"},
        {"Characters/Dunmo/Dunmo_drive", "1"},
        {"Game/Rescue/Common/Change/Skeletons/tarvo/form_1", "1"},
        {"Game/Rescue/Common/Change/Skeletons/skeen/form_2", "1"},
        {"Game/Rescue/Common/Change/Skeletons/corra/form_3", "2"},
        {"Game/Rescue/Common/Change/Skeletons/dunmo/form_3", "2"},
        {"Game/Rescue/Common/Sticker/Skeletons/success", "1"},
        {"Game/Rescue/RescueCliff/Skeletons/back", "1"},
        {"Game/Rescue/RescueCliff/Skeletons/tarvo_pull", "2"},
        {"Game/Rescue/RescueCliff/Skeletons/tarvo_cheer", "3"},
        {"Game/Rescue/RescueCliff/Skeletons/skeen_pipsa", "1"},
        {"Game/Rescue/RescueCliff/Skeletons/skeen_pipsa", "3"},
    };
    for (const Loop& l : loops) {
        SCOPED_TRACE(std::string(l.path) + " " + l.anim);
        auto rig = loadRig(l.path);
        ASSERT_NE(rig, nullptr);
        const Animation* a = rig->findAnimation(l.anim);
        ASSERT_NE(a, nullptr);
        Skeleton start(rig), end(rig);
        a->apply(start, 0);
        a->apply(end, a->duration);
        expectSamePose(start, end, "loop", true);
    }
}

// Every animation of a rig keys what the others move, so switching without a setup pose
// leaves nothing behind.
TEST_F(RescueAssets, SwitchingAnimationsLeavesNothingBehind) {
    for (const Asset* a : ofKind(Kind::Skeleton)) {
        if (std::string(a->path) == "Characters/Tarvo/Tarvo") continue;  // its own rig test
        SCOPED_TRACE(a->path);
        auto rig = loadRig(a->path);
        ASSERT_NE(rig, nullptr);
        for (const Animation& from : rig->animations()) {
            for (const Animation& to : rig->animations()) {
                Skeleton moved(rig), fresh(rig);
                from.apply(moved, from.duration * 0.4f);
                to.apply(moved, 0.01f);
                to.apply(fresh, 0.01f);
                expectSamePose(moved, fresh, from.name + " -> " + to.name);
            }
        }
    }
}

// ---- Screens to look at ------------------------------------------------------------------

constexpr float kDesignW = 1024;
constexpr float kDesignH = 614;
constexpr float kScale = 100;

class RescueScreens : public RescueAssets {
protected:
    // Design position (origin bottom left) to world (origin at the screen centre).
    static Vec3 world(float x, float y) { return {x - kDesignW / 2, y - kDesignH / 2, 0}; }

    SpriteRenderer* picture(const char* path, float x, float y, int order = 0, float sx = kScale,
                            float sy = kScale) {
        GameObject* o = GameObject::create(path);
        _objects.push_back(o);
        o->transform().setLocalPosition(world(x, y));
        o->transform().setLocalScale({sx, sy, 1});
        auto* r = o->addComponent<SpriteRenderer>();
        r->sprite = Resources::load<Sprite>(path);
        r->sortingOrder = order;
        EXPECT_NE(r->sprite, nullptr) << path;
        return r;
    }

    SkeletonAnimation* rig(const char* path, const char* anim, float at, float x, float y,
                           int order = 10, float sx = kScale, float sy = kScale) {
        GameObject* o = GameObject::create(path);
        _objects.push_back(o);
        o->transform().setLocalPosition(world(x, y));
        o->transform().setLocalScale({sx, sy, 1});
        auto* s = o->addComponent<SkeletonAnimation>();
        s->sortingOrder = order;
        s->setSkeletonData(Resources::load<SkeletonData>(path));
        EXPECT_TRUE(s->setAnimation(0, anim, true, at)) << path << " " << anim;
        return s;
    }

    /// Draws the frame, writes it for a person to look at and checks that `spots` (design
    /// positions) are drawn in something other than the colour of `blank`.
    void shoot(const std::string& name, std::vector<Vec2> spots = {}) {
        run.step();
        auto dir = std::filesystem::path(LW_BINARY_DIR) / "art-preview";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(Renderer::get().screenshot((dir / (name + ".png")).string()));
        std::vector<Pixel> px;
        int w = 0, h = 0;
        ASSERT_TRUE(Renderer::get().capture(px, w, h));
        for (Vec2 p : spots) {
            int sx = static_cast<int>(p.x / kDesignW * w);
            int sy = static_cast<int>((1 - p.y / kDesignH) * h);
            ASSERT_TRUE(sx >= 0 && sx < w && sy >= 0 && sy < h);
            Pixel c = px[static_cast<size_t>(sy) * w + sx];
            EXPECT_FALSE(c.r == 0 && c.g == 0 && c.b == 0) << name << " at " << p.x << "," << p.y;
        }
    }

    /// Removes everything placed so far.
    void clear() {
        for (GameObject* o : _objects)
            GameObject::destroy(o);
        _objects.clear();
        run.step();
    }

    HeadlessRunner run;
    std::vector<GameObject*> _objects;
};

TEST_F(RescueScreens, StickerStep) {
    picture("Game/Rescue/Common/Sticker/Sprites/bg", 512, 307);
    picture("Game/Rescue/Common/Sticker/Sprites/outline_tarvo", 437, 265.5, 1);
    picture("Game/Rescue/Common/Sticker/Sprites/outline_skeen", 771.5, 330, 1);
    picture("Game/Rescue/Common/Sticker/Sprites/sticker_tarvo_small", 180, 100, 2);
    picture("Game/Rescue/Common/Sticker/Sprites/sticker_skeen_small", 420, 100, 2);
    picture("Game/Rescue/Common/Sticker/Sprites/sticker_corra_small", 640, 100, 2);
    picture("Game/Rescue/Common/Sticker/Sprites/sticker_dunmo_small", 860, 100, 2);
    rig("Characters/Rello/Rello", "1", 0.3f, 120, 250);
    shoot("sticker_step", {{437, 330}, {771, 400}, {120, 330}});
    rig("Game/Rescue/Common/Sticker/Skeletons/success", "1", 0.4f, 512, 470, 20);
    rig("Characters/Tarvo/Tarvo_drive", "1", 0.2f, 437, 265.5);
    rig("Characters/Skeen/Skeen_drive", "1", 0.2f, 771.5, 330);
    rig("Characters/Rello/Rello", "2", 0.35f, 120, 250);
    shoot("sticker_step_done", {{437, 330}, {771, 420}, {512, 470}});
}

TEST_F(RescueScreens, CastAndStickers) {
    picture("default/layer", 512, 307, -1);
    rig("Characters/Tarvo/Tarvo", "1", 0.3f, 170, 330);
    rig("Characters/Skeen/Skeen", "1", 0.3f, 500, 330);
    rig("Characters/Corra/Corra", "1", 0.3f, 830, 330);
    rig("Characters/Dunmo/Dunmo", "1", 0.3f, 170, 30);
    rig("Characters/Pipsa/Pipsa", "1", 0.3f, 460, 30);
    rig("Characters/Pipsa/Pipsa", "3", 0.5f, 640, 30);
    rig("Characters/Rello/Rello", "1", 0.3f, 860, 30);
    shoot("cast", {{170, 400}, {500, 430}, {830, 420}, {170, 100}, {460, 90}, {860, 130}});
    clear();
    picture("default/layer", 512, 307, -1);
    picture("Game/Rescue/Common/Sticker/Sprites/sticker_tarvo", 200, 450);
    picture("Game/Rescue/Common/Sticker/Sprites/sticker_skeen", 520, 450);
    picture("Game/Rescue/Common/Sticker/Sprites/sticker_corra", 840, 450);
    picture("Game/Rescue/Common/Sticker/Sprites/outline_tarvo", 200, 150);
    picture("Game/Rescue/Common/Sticker/Sprites/outline_dunmo", 520, 150);
    picture("Game/Rescue/Common/Sticker/Sprites/sticker_dunmo", 840, 150);
    shoot("stickers", {{200, 450}, {520, 450}, {840, 150}});
}

TEST_F(RescueScreens, Cards) {
    picture("Game/Rescue/RescueCliff/Sprites/bg_sky", 512, 307, -1);
    for (int i = 0; i < 5; ++i) {
        std::string path = "Game/Rescue/RescueCliff/Sprites/card_" + std::to_string(i);
        picture(path.c_str(), 110 + 200 * i, 307, 0, 50, 50);
    }
    shoot("cards", {{110, 307}, {510, 307}, {910, 307}});
}

TEST_F(RescueScreens, OpeningAndEnding) {
    picture("Game/Rescue/RescueCliff/Sprites/opening", 512, 307);
    shoot("opening", {{680, 100}});
    clear();
    picture("Game/Rescue/RescueCliff/Sprites/ending", 512, 307);
    shoot("ending", {{210, 150}, {420, 360}});
}

TEST_F(RescueScreens, CliffSteps) {
    picture("Game/Rescue/RescueCliff/Sprites/bg_road", 512, 307);
    rig("Characters/Skeen/Skeen", "2", 0.3f, 228, 250);
    rig("Characters/Tarvo/Tarvo", "2", 0.1f, 700, 60);
    shoot("step1_road", {{228, 330}, {700, 150}});
    clear();

    picture("Game/Rescue/RescueCliff/Sprites/bg_cliff", 512, 307);
    rig("Game/Rescue/RescueCliff/Skeletons/back", "1", 0.5f, 0, 0, 1);
    // Tarvo backs up to the edge, his boom over the sea; the rope hangs from its tip.
    rig("Game/Rescue/RescueCliff/Skeletons/tarvo_pull", "2", 0.3f, 470, 334, 10, -kScale, kScale);
    picture("Game/Rescue/RescueCliff/Sprites/rope", 638, 470, 5, kScale, kScale * 0.6f);
    rig("Characters/Pipsa/Pipsa", "1", 0.3f, 634, 220, 12);
    shoot("step3_cliff", {{470, 420}, {634, 290}});
    clear();

    picture("Game/Rescue/RescueCliff/Sprites/bg_sky", 512, 307);
    rig("Game/Rescue/RescueCliff/Skeletons/tarvo_cheer", "3", 0.3f, 560, 86, 10, -kScale, kScale);
    picture("Game/Rescue/RescueCliff/Sprites/arrow", 220, 200, 5);
    rig("Game/Rescue/RescueCliff/Skeletons/skeen_pipsa", "1", 0.3f, 800, 380, 12);
    shoot("step5_sky", {{220, 200}, {800, 450}, {560, 160}});
    clear();
    picture("Game/Rescue/RescueCliff/Sprites/bg_sky", 512, 307);
    rig("Game/Rescue/RescueCliff/Skeletons/skeen_pipsa", "2", 1.45f, 220, 272, 12);
    rig("Game/Rescue/RescueCliff/Skeletons/tarvo_cheer", "3", 0.3f, 560, 86, 10, -kScale, kScale);
    shoot("step5_dropped", {{220, 110}});
}

TEST_F(RescueScreens, Transformations) {
    for (const char* key : {"tarvo", "skeen", "corra", "dunmo"}) {
        std::string sprites = "Game/Rescue/Common/Change/Sprites/";
        std::string base = std::string("Game/Rescue/Common/Change/Skeletons/");
        std::string bg = sprites + "bg_" + key;
        // The background's left edge at the screen's left, as at the start of its scroll.
        picture(bg.c_str(), 2995 / 2.0f, 307);
        rig((base + key + "/form_1").c_str(), "2", 1.9f, 180, 140);
        rig((base + key + "/form_2").c_str(), "1", 0.3f, 500, 140, 10, 80, 80);
        rig((base + key + "/form_3").c_str(), "2", 0.3f, 830, 140, 5);
        picture((sprites + "progress_frame").c_str(), 512, 560, 20);
        picture((sprites + "progress_bar").c_str(), 512 - 548 * 0.2f, 560, 21, kScale * 0.6f,
                kScale);
        shoot(std::string("change_") + key, {{180, 230}, {500, 230}, {820, 230}, {512, 560}});
        clear();
    }
}

}  // namespace
}  // namespace lw
