// The race's pictures, skeletons, frame animations and clips: every one its templates name exists
// and loads, the rigs have what the game plays and reads, loops close, the layers repeat without a
// seam, and the scene renders (PNGs under <build>/art-preview to look at).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArtChecks.h"
#include "engine/render/SpriteAnimator.h"

namespace lw {
namespace {

using testing::Asset;
using testing::Kind;

// One asset table feeds the checks for loading, voices, rig parts and switching, while the loops
// that must close are listed in their own test. The spectators' frame animations are not in the
// table; a separate test loads them and looks at their frames. The screen tests share scene(),
// which lays out the sky, two layers and the spectators from scroll offsets. Each then adds rigs
// and pictures at fixed points, calls shoot(), and clears before building the next screen.
const testing::Folders kFolders{"Game/Popular/", "Game/Popular_En/"};
const std::string kRace = "Game/Popular/PopularRace/";

// Built on the first call, when kRace is already constructed, and shared by the tests after that.
const std::vector<Asset>& raceAssets() {
    static const std::vector<Asset> table = [] {
        const std::string spr = kRace + "Sprites/", skel = kRace + "Skeletons/";
        // Voices are written without a language folder because they are looked up under both
        // entries of kFolders; the other kinds give their full path. In a skeleton's list, plain
        // strings are animations and slot: names a part the rig must have.
        std::vector<Asset> t = {
            {Kind::Skeleton, skel + "tarvo_race", {"1", "2", "3", "4", "slot:glow"}},
            {Kind::Skeleton, skel + "corra_race", {"1", "2", "3", "4", "slot:glow"}},
            {Kind::Skeleton, skel + "box", {"1", "2", "slot:car_e_3_1"}},
            {Kind::Skeleton, skel + "bomb", {"1", "2"}},
            {Kind::Skeleton, skel + "bling", {"animation"}},
            {Kind::Picture, spr + "sky"},
            {Kind::Picture, spr + "speed_tarvo"},
            {Kind::Picture, spr + "speed_corra"},
            {Kind::Picture, spr + "banana"},
            {Kind::Picture, spr + "shadow"},
            {Kind::Picture, spr + "racer_shadow"},
            {Kind::Picture, spr + "finish"},
            {Kind::Picture, spr + "finish_front"},
            {Kind::Picture, spr + "opening"},
            {Kind::Picture, spr + "ending"},
            {Kind::Template, kRace + "Prefabs/speed_tarvo"},
            {Kind::Template, kRace + "Prefabs/speed_corra"},
            {Kind::Template, kRace + "Prefabs/banana"},
            {Kind::Template, kRace + "Prefabs/box"},
            {Kind::Template, kRace + "Prefabs/bomb"},
            {Kind::Voice, "PopularRace/Sound/narr_op"},
            {Kind::Voice, "PopularRace/Sound/narr_ed"},
            {Kind::Voice, "PopularRace/Sound/narr"},
            {Kind::Voice, "PopularRace/Sound/snd_tarvo_yaho"},
            {Kind::Voice, "PopularRace/Sound/snd_corra_yaho"},
            {Kind::Voice, "PopularRace/Sound/snd_tarvo_surprised"},
            {Kind::Voice, "PopularRace/Sound/snd_corra_surprised"},
            {Kind::Effect, "Sound/Bgm/bgm_fun"},
            {Kind::Effect, "Sound/twinkle_1"},
        };
        // The counts match the tiling in scene(): two far pictures taken by i % 2 and four near
        // ones by i % 4. A layer with more pictures needs both places changed.
        for (int i = 0; i < 2; ++i)
            t.push_back({Kind::Picture, spr + "far_" + std::to_string(i)});
        for (int i = 0; i < 4; ++i)
            t.push_back({Kind::Picture, spr + "near_" + std::to_string(i)});
        for (const char* e : {"snd_move", "snd_jump", "snd_boost", "snd_kick", "snd_box",
                              "snd_box_crush", "snd_bomb", "snd_fly", "snd_banana", "snd_success"})
            t.push_back({Kind::Effect, kRace + "Sound/" + e});
        return t;
    }();
    return table;
}

class PopularRaceAssets : public testing::AssetTest {};

TEST_F(PopularRaceAssets, EveryPictureSkeletonTemplateAndClipLoads) {
    testing::expectAssetsLoad(raceAssets(), kFolders);
    testing::expectVoicesInBothLanguagesAndPicturesOnce(raceAssets(), kFolders);
}

// Every voice, in both languages, stands out of the line's effects and of the music.
TEST_F(PopularRaceAssets, VoicesStandOutOfTheEffectsAndTheMusic) {
    testing::expectVoicesStandOut(raceAssets(), kFolders);
}

TEST_F(PopularRaceAssets, EveryRigPartIsAPictureOfItsDrawnSizeAndSwitchingLeavesNothing) {
    testing::expectRigPartsSized(raceAssets());
    testing::expectSwitchingLeavesNothingBehind(raceAssets());
}

// Wheels and dizzy stars may have turned whole turns, the four-pointed twinkles a quarter.
TEST_F(PopularRaceAssets, LoopsCloseOnThemselves) {
    const std::string skel = kRace + "Skeletons/";
    testing::LoopRepeat repeat;
    // Picks the angle by the start of the bone's name. A twinkle bone that ends 90 degrees on from
    // its start counts as closed, while a wheel in the same position does not, since it needs a
    // full 360.
    repeat.turn = [](const std::string& bone) {
        return bone.starts_with("twinkle") ? 90.0f : 360.0f;
    };
    // Animation "2" of the racers, the box and the bomb is not listed, so it is not held to ending
    // where it began.
    testing::expectLoopsClose({{skel + "tarvo_race", "1"},
                               {skel + "tarvo_race", "3"},
                               {skel + "tarvo_race", "4"},
                               {skel + "corra_race", "1"},
                               {skel + "corra_race", "3"},
                               {skel + "corra_race", "4"},
                               {skel + "box", "1"},
                               {skel + "bomb", "1"},
                               {skel + "bling", "animation"}},
                              repeat);
}

// Each spectator's frame animation loops through pictures of one size.
TEST_F(PopularRaceAssets, PassersByAreFrameAnimations) {
    for (int i = 1; i <= 4; ++i) {
        const std::string path = kRace + "Anim/passer_" + std::to_string(i);
        SCOPED_TRACE(path);
        auto c = Resources::load<SpriteAnimatorController>(path);
        ASSERT_TRUE(c);
        EXPECT_TRUE(c->clip.loop);
        // With fewer than two frames nothing would move. The ASSERT also guarantees that frames[0]
        // exists for the comparison below.
        ASSERT_GE(c->clip.frames.size(), 2u);
        for (const auto& f : c->clip.frames) {
            ASSERT_TRUE(f);
            // Compares widths only, each against the first frame. The first round has already
            // checked that frame for null, so it can be read in the later ones.
            EXPECT_EQ(f->size().x, c->clip.frames[0]->size().x);
        }
    }
}

class PopularRaceScreens : public testing::ArtScreens {
protected:
    /// The race's look: the sky, both layers at scroll `x` and the spectators on the verge.
    void scene(float farX = 0, float nearX = 0) {
        const std::string spr = kRace + "Sprites/";
        picture(spr + "sky", 512, 307, -2);
        // Tiles stand 1024 apart and the pair repeats after 2048, so a third tile, far_0 again, is
        // needed to fill the view near the wrap. With farX at -2047 its centre is 512 + 2048 -
        // 2047 = 513, almost where the first tile stands at scroll 0.
        for (int i = 0; i < 3; ++i)
            picture(spr + "far_" + std::to_string(i % 2), farX + 512 + 1024 * i, 614 - 190, -1);
        // The same for four pictures: the pattern repeats after 4096, and the fifth tile shows
        // near_0 again. At nearX -4095 its centre is also 513.
        for (int i = 0; i < 5; ++i)
            picture(spr + "near_" + std::to_string(i % 4), nearX + 512 + 1024 * i, 170, 0);
        const char* passer[] = {"cone_1", "bunny_1", "bear_1", "duck_1"};
        for (int i = 0; i < 6; ++i)
            picture(spr + "passer_" + passer[i % 4], nearX + 512 + 1024 * i, 311, 1);
    }
};

TEST_F(PopularRaceScreens, RaceWithLettersAndObstacles) {
    const std::string spr = kRace + "Sprites/", skel = kRace + "Skeletons/";
    scene();
    picture(spr + "racer_shadow", 200, 97, 2);
    rig(skel + "tarvo_race", "1", 0.2f, 200, 159, 5);
    picture("Game/Popular/Common/Sprites/alphabet_0", 420, 159, 3);
    picture("Game/Popular/Common/Sprites/alphabet_1", 560, 350, 3);
    picture(spr + "banana", 680, 120, 4);
    picture(spr + "shadow", 680, 92, 3);
    rig(skel + "box", "1", 0.2f, 790, 125, 4, 80, 80);
    rig(skel + "bomb", "1", 0.2f, 900, 140, 4);
    picture(spr + "shadow", 900, 93, 3);
    picture(spr + "speed_tarvo", 980, 350, 3);
    // The points repeat the positions of the racer, both letters, the banana, the box and the
    // bomb; moving one of those means moving its point as well.
    shoot("race_scene", {{200, 159}, {420, 159}, {560, 350}, {680, 120}, {790, 125}, {900, 140}});
    clear();
    // The seams: the far layer just before it wraps (x -2048) and the near one (x -4096).
    scene(-2047, -4095);
    picture(spr + "racer_shadow", 200, 87, 2);
    rig(skel + "corra_race", "4", 0.3f, 200, 159, 5);
    shoot("race_fever_at_the_seams", {{200, 159}});
}

TEST_F(PopularRaceScreens, HitsAndTheFinish) {
    const std::string spr = kRace + "Sprites/", skel = kRace + "Skeletons/";
    // These offsets bring tile joins well into the view: the far one at 1024 - 700 = 324 and the
    // near one at 2048 - 1500 = 548.
    scene(-700, -1500);
    rig(skel + "tarvo_race", "3", 0.3f, 180, 159, 5);
    rig(skel + "corra_race", "2", 0.3f, 430, 300, 5);
    rig(skel + "box", "2", 0.15f, 620, 125, 4, 80, 80);
    rig(skel + "bomb", "2", 0.4f, 780, 140, 4);
    picture(spr + "finish", 920, 250, 1);
    picture(spr + "finish_front", 920, 250, 8);
    shoot("race_hits", {{180, 159}, {430, 300}});
    clear();
    scene(-300, -2500);
    picture(spr + "finish", 330, 250, 1);
    rig(skel + "corra_race", "1", 0.3f, 200, 159, 5);
    // The finish comes in two pictures so that the racer can pass between them: the back one at 1,
    // the racer at 5 and the front one at 8.
    picture(spr + "finish_front", 330, 250, 8);
    // Placed at 20, above the 8 of the finish front, so the sparkle lies over the whole scene.
    rig(skel + "bling", "animation", 0.8f, 512, 307, 20);
    shoot("race_finish", {{200, 159}});
}

TEST_F(PopularRaceScreens, OpeningAndEnding) {
    picture(kRace + "Sprites/opening", 512, 307);
    shoot("race_opening", {{300, 200}});
    // Clears the opening away so that the ending is shot by itself.
    clear();
    picture(kRace + "Sprites/ending", 512, 307);
    shoot("race_ending", {{380, 200}});
}

}  // namespace
}  // namespace lw
