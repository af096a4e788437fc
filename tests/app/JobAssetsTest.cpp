// The police search's pictures, skeletons and clips: every one its templates name loads; the
// rigs have the animations and the bone the game reads; the overlays and the spot read as the
// pixel work needs them; and the screens render (PNGs under <build>/art-preview to look at).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ArtChecks.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/testing/HeadlessRunner.h"

namespace lw {
namespace {

// Loads the police search's files through Resources and asserts on what comes back. JobAssets
// checks names, lengths and pixels one by one, while JobScreens puts the same kind of files on
// objects, renders them and saves screenshots for a person to judge. Both fixtures point the
// process-wide resource root at the source assets in SetUp and put it back to "assets" in
// TearDown, after unloading, so tests that run later do not inherit it.
constexpr const char* kSprites = "Game/Job/JobPolice/Sprites/";
// Each name is joined to both "bg_" and "dark_", so a new entry needs two pictures.
constexpr const char* kPictures[] = {"town", "park", "harbour", "farm"};

std::string sprite(const std::string& name) {
    return kSprites + name;
}

/// The police search's voices in both language folders.
std::vector<std::string> policeVoices() {
    std::vector<std::string> names = {"narr_op",
                                      "narr_ed",
                                      "narr_1",
                                      "snd_surprised",
                                      "snd_tarvo_warning_1",
                                      "snd_tarvo_warning_2",
                                      "snd_tarvo_warning_3",
                                      "snd_tarvo_smile"};
    for (int i = 0; i < 8; ++i)
        names.push_back("card_" + std::to_string(i));
    std::vector<std::string> out;
    // Puts each of the 16 names under both folders: 32 paths, with the Game/Job ones first.
    for (const char* folder : {"Game/Job/JobPolice/Sound/", "Game/Job_En/JobPolice/Sound/"}) {
        for (const std::string& n : names)
            out.push_back(folder + n);
    }
    return out;
}

// Serves twice: as a list of clips that must load, and as the effects the voices are measured
// against.
std::vector<std::string> policeEffects() {
    return {"Game/Job/JobPolice/Sound/snd_car_move", "Game/Job/JobPolice/Sound/snd_siren"};
}

class JobAssets : public ::testing::Test {
protected:
    void SetUp() override {
        AudioDevice::setBackend(AudioBackend::Null);
        Resources::setRoot(LW_SOURCE_ASSETS);
    }
    void TearDown() override {
        Resources::unloadAll();
        AudioDevice::setBackend(AudioBackend::Auto);
        Resources::setRoot("assets");
    }
};

TEST_F(JobAssets, TemplatesRigsAndClipsLoad) {
    // Declared first so that it outlives the handles loaded below, as locals are destroyed in
    // reverse order.
    HeadlessRunner run;
    for (const char* t :
         {"Game/Job/JobPolice/Prefabs/GameScene", "Game/Job/JobPolice/Prefabs/GameJobPolice",
          "Game/Job/JobPolice/Prefabs/scene", "Game/Job_En/JobPolice/Prefabs/GameScene",
          "Game/Job_En/JobPolice/Prefabs/GameJobPolice"})
        EXPECT_NE(Template::load(t), nullptr) << t;
    struct Rig {
        const char* path;
        std::vector<const char*> animations;
    };
    for (const Rig& r : {Rig{"Game/Job/JobPolice/Skeletons/police_car", {"1", "2", "3"}},
                         Rig{"Characters/Thief/Thief", {"1", "2"}}}) {
        auto data = Resources::load<SkeletonData>(r.path);
        ASSERT_NE(data, nullptr) << r.path;
        for (const char* a : r.animations)
            EXPECT_NE(data->findAnimation(a), nullptr) << r.path << " " << a;
    }
    auto car = Resources::load<SkeletonData>("Game/Job/JobPolice/Skeletons/police_car");
    ASSERT_NE(car, nullptr);
    // "9" is a name, not a position. The lookup gives an index and 0 is a valid one, hence the
    // test for at least 0.
    EXPECT_GE(car->findBone("9"), 0) << "the searchlight's bone";
    for (const std::string& v : policeVoices()) {
        auto clip = Resources::load<AudioClip>(v);
        ASSERT_NE(clip, nullptr) << v;
        // Catches a clip that loads but holds next to no sound.
        EXPECT_GT(clip->length(), 0.3) << v;
    }
    for (const std::string& e : policeEffects())
        EXPECT_NE(Resources::load<AudioClip>(e), nullptr) << e;
}

// Every voice, in both languages, stands out of the game's effects and of the music.
TEST_F(JobAssets, VoicesStandOutOfTheEffectsAndTheMusic) {
    testing::expectVoicesStandOutOf(policeVoices(), policeEffects());
}

// The game reads and writes these pixels: each overlay is 1024 x 614 and covers the whole
// picture; the spot is 244 x 244, solid in the middle and clear at its corners.
TEST_F(JobAssets, OverlaysCoverThePictureAndTheSpotIsASoftDisc) {
    HeadlessRunner run;
    for (const char* p : kPictures) {
        auto t = Resources::load<Texture>(sprite(std::string("dark_") + p));
        ASSERT_NE(t, nullptr) << p;
        // Stops the test before getPixel is called on a texture whose pixels cannot be read.
        ASSERT_TRUE(t->readable()) << p;
        EXPECT_EQ(t->width(), 1024);
        EXPECT_EQ(t->height(), 614);
        int clear = 0;
        // Samples every seventh pixel each way, 147 by 88 points, instead of all 628,736. Alpha
        // from 250 to 255 counts as covered. The count is checked after the loops, so a bad
        // overlay gives one failure and not thousands.
        for (int y = 0; y < t->height(); y += 7)
            for (int x = 0; x < t->width(); x += 7)
                clear += t->getPixel(x, y).a < 250 ? 1 : 0;
        EXPECT_EQ(clear, 0) << p << ": the overlay has see-through pixels";
    }
    auto spot = Resources::load<Texture>(sprite("mask"));
    ASSERT_NE(spot, nullptr);
    ASSERT_TRUE(spot->readable());
    EXPECT_EQ(spot->width(), 244);
    EXPECT_EQ(spot->height(), 244);
    // 122 is half of 244, so this is the centre; the next line looks 60 pixels to its right, which
    // must still be solid.
    EXPECT_GT(spot->getPixel(122, 122).a, 250);
    EXPECT_GT(spot->getPixel(122 + 60, 122).a, 250);
    EXPECT_EQ(spot->getPixel(2, 2).a, 0);
    EXPECT_EQ(spot->getPixel(241, 241).a, 0);
    // At 110 of the 122 pixels from centre to border, alpha must lie between 1 and 199: already
    // fading, but not gone.
    const int edge = spot->getPixel(122 + 110, 122).a;
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 200) << "the edge is soft";
}

// A screen is made by calling picture() and rig() to fill _objects and then shoot(), which saves
// it and empties the list for the next one. The runner is a member, so it is still alive when
// TearDown destroys the objects.
class JobScreens : public ::testing::Test {
protected:
    void SetUp() override { Resources::setRoot(LW_SOURCE_ASSETS); }
    void TearDown() override {
        // Finds objects only if a test ended before its shoot(), which clears the list itself.
        for (GameObject* o : _objects)
            GameObject::destroy(o);
        Resources::unloadAll();
        Resources::setRoot("assets");
    }
    // Moves the origin from the corner of a 1024 x 614 picture to its middle: (512, 307) becomes
    // (0, 0) and (70, 307) becomes (-442, 0). The y axis keeps its direction.
    static Vec3 world(float x, float y) { return {x - 512, y - 307, 0}; }
    void picture(const std::string& path, float x, float y, int order = 0, float scale = 100) {
        GameObject* o = GameObject::create(path);
        _objects.push_back(o);
        o->transform().setLocalPosition(world(x, y));
        o->transform().setLocalScale({scale, scale, 1});
        auto* r = o->addComponent<SpriteRenderer>();
        r->sprite = Resources::load<Sprite>(path);
        r->sortingOrder = order;
        EXPECT_NE(r->sprite, nullptr) << path;
    }
    void rig(const char* path, const char* anim, float at, float x, float y, int order = 10) {
        GameObject* o = GameObject::create(path);
        _objects.push_back(o);
        o->transform().setLocalPosition(world(x, y));
        o->transform().setLocalScale({100, 100, 1});
        auto* s = o->addComponent<SkeletonAnimation>();
        s->sortingOrder = order;
        // The data goes in before setAnimation, which needs it to find the animation by name.
        s->setSkeletonData(Resources::load<SkeletonData>(path));
        EXPECT_TRUE(s->setAnimation(0, anim, true, at)) << path << " " << anim;
    }
    void shoot(const std::string& name) {
        // Runs a frame so that the objects just added are drawn before the screenshot is taken.
        run.step();
        auto dir = std::filesystem::path(LW_BINARY_DIR) / "art-preview";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(Renderer::get().screenshot((dir / (name + ".png")).string()));
        for (GameObject* o : _objects)
            GameObject::destroy(o);
        // Without this, TearDown or the next shoot() would destroy the same objects again.
        _objects.clear();
        run.step();
    }
    HeadlessRunner run;
    std::vector<GameObject*> _objects;
};

TEST_F(JobScreens, PicturesOverlaysCardsAndCast) {
    for (const char* p : kPictures) {
        picture(sprite(std::string("bg_") + p), 512, 307);
        rig("Characters/Thief/Thief", "1", 0.3f, 300, 300, 5);
        shoot(std::string("job_bg_") + p);
        picture(sprite(std::string("dark_") + p), 512, 307, 10);
        // The thief is built again because the shoot() above destroyed it. Its order 5 lies
        // between the background's 0 and the overlay's 10.
        rig("Characters/Thief/Thief", "1", 0.3f, 300, 300, 5);
        shoot(std::string("job_dark_") + p);
    }
    picture("default/layer", 512, 307, -1);
    // The eight cards stand 125 apart, from x = 70 to x = 945, at 34 instead of the usual scale of
    // 100 so that they fit in one row.
    for (int i = 0; i < 8; ++i)
        picture(sprite("card_" + std::to_string(i)), 70 + 125 * i, 307, 0, 34);
    shoot("job_cards");
    picture(sprite("opening"), 512, 307);
    shoot("job_opening");
    picture(sprite("ending"), 512, 307);
    shoot("job_ending");
    picture("default/layer", 512, 307, -1);
    rig("Characters/Thief/Thief", "1", 0.3f, 200, 400);
    rig("Characters/Thief/Thief", "2", 0.2f, 400, 400);
    rig("Game/Job/JobPolice/Skeletons/police_car", "1", 0.3f, 300, 160);
    rig("Game/Job/JobPolice/Skeletons/police_car", "3", 0.3f, 700, 160);
    picture(sprite("mask"), 800, 450);
    shoot("job_cast");
}

}  // namespace
}  // namespace lw
