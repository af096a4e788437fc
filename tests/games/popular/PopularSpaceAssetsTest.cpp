// The space flight's pictures, skeletons and clips: every one its templates name exists and
// loads, the rigs have what the game plays and reads, loops close, and the scene renders (PNGs
// under <build>/art-preview to look at).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArtChecks.h"

namespace lw {
namespace {

using testing::Asset;
using testing::Kind;

// The Korean folder comes first and the English one second. Voice entries below leave this prefix
// out, so one entry can be looked up under both, while pictures, skeletons and templates carry
// their whole path.
const testing::Folders kFolders{"Game/Popular/", "Game/Popular_En/"};
const std::string kSpace = "Game/Popular/PopularSpace/";
const char* kLooks[] = {"1", "2", "3", "boss"};

// Builds the table on the first call and hands out the same one afterwards, so the tests below
// check one list and the reference stays valid between them. A new asset of the game belongs here,
// or none of these checks will see it.
const std::vector<Asset>& spaceAssets() {
    static const std::vector<Asset> table = [] {
        const std::string spr = kSpace + "Sprites/", skel = kSpace + "Skeletons/";
        // For a skeleton the third value lists the animations it must have, and an entry starting
        // with "bone:" asks for a bone instead. The other kinds need no such list.
        std::vector<Asset> t = {
            {Kind::Skeleton, skel + "tarvo_ship", {"1", "2", "3"}},
            {Kind::Skeleton, skel + "corra_ship", {"1", "2", "3"}},
            {Kind::Skeleton, skel + "skeen_friend", {"1"}},
            {Kind::Skeleton, skel + "dunmo_friend", {"1"}},
            {Kind::Skeleton, skel + "missile", {"1"}},
            {Kind::Skeleton, skel + "shield", {"1", "2"}},
            {Kind::Skeleton, skel + "explosion", {"animation"}},
            {Kind::Picture, spr + "sky"},
            {Kind::Picture, spr + "item_friends"},
            {Kind::Picture, spr + "item_shield"},
            {Kind::Picture, spr + "item_stone"},
            {Kind::Picture, spr + "opening"},
            {Kind::Picture, spr + "ending"},
            {Kind::Template, kSpace + "Prefabs/Space"},
            {Kind::Voice, "PopularSpace/Sound/narr_op"},
            {Kind::Voice, "PopularSpace/Sound/narr_ed"},
            {Kind::Voice, "PopularSpace/Sound/narr"},
            {Kind::Effect, "Sound/Bgm/bgm_go"},
        };
        // "bone:bone" asks for a bone that is itself called "bone". The enemy's letter hangs on
        // it, so a rig without it could play and still have no place for the letter.
        for (const char* look : kLooks)
            t.push_back({Kind::Skeleton, skel + "enemy_" + look, {"1", "2", "bone:bone"}});
        // These are counted from 1, unlike the far and near layers below, which are counted from
        // 0.
        for (int i = 1; i <= 4; ++i)
            t.push_back({Kind::Picture, spr + "bim_" + std::to_string(i)});
        for (int i = 0; i < 3; ++i)
            t.push_back({Kind::Picture, spr + "far_" + std::to_string(i)});
        for (int i = 0; i < 2; ++i)
            t.push_back({Kind::Picture, spr + "near_" + std::to_string(i)});
        // Two heroes with three lines each give six voices, for example
        // "PopularSpace/Sound/snd_tarvo_yaho". The path starts at the game's own folder because
        // the language prefix is added by the check.
        for (const char* key : {"tarvo", "corra"}) {
            for (const char* line : {"excited", "yaho", "sick"})
                t.push_back(
                    {Kind::Voice, std::string("PopularSpace/Sound/snd_") + key + "_" + line});
        }
        // Effects are listed with the full path in the Korean folder, since they hold no speech
        // and need no second copy in the table.
        for (const char* e : {"snd_appear", "snd_king", "snd_missile", "snd_stone", "snd_bim_main",
                              "snd_bim_sub", "snd_bomb", "snd_sheild"})
            t.push_back({Kind::Effect, kSpace + "Sound/" + e});
        return t;
    }();
    return table;
}

class PopularSpaceAssets : public testing::AssetTest {};

TEST_F(PopularSpaceAssets, EveryPictureSkeletonTemplateAndClipLoads) {
    testing::expectAssetsLoad(spaceAssets(), kFolders);
    testing::expectVoicesInBothLanguagesAndPicturesOnce(spaceAssets(), kFolders);
}

// Every voice, in both languages, stands out of the line's effects and of the music.
TEST_F(PopularSpaceAssets, VoicesStandOutOfTheEffectsAndTheMusic) {
    testing::expectVoicesStandOut(spaceAssets(), kFolders);
}

// Both checks need only the table, not the language folders, because the skeletons are listed by
// full path.
TEST_F(PopularSpaceAssets, EveryRigPartIsAPictureOfItsDrawnSizeAndSwitchingLeavesNothing) {
    testing::expectRigPartsSized(spaceAssets());
    testing::expectSwitchingLeavesNothingBehind(spaceAssets());
}

// Rotors and dizzy stars turn whole turns; the bubble's four-pointed sparkle a quarter.
TEST_F(PopularSpaceAssets, LoopsCloseOnThemselves) {
    const std::string skel = kSpace + "Skeletons/";
    testing::LoopRepeat repeat;
    // Gives the turn in degrees after which a bone looks the same again. A sparkle that ends 90
    // degrees on from its start therefore counts as closed, while a rotor doing the same would
    // show a jump.
    repeat.turn = [](const std::string& bone) { return bone == "sparkle" ? 90.0f : 360.0f; };
    // Only animations listed here have to close. The ship "corra_ship" is left out for "2", the
    // shield for "1", and the explosion and the enemies' "2" are absent too, so an animation that
    // becomes a loop must be added by hand.
    std::vector<testing::Loop> loops = {
        {skel + "tarvo_ship", "1"},   {skel + "tarvo_ship", "2"}, {skel + "tarvo_ship", "3"},
        {skel + "corra_ship", "1"},   {skel + "corra_ship", "3"}, {skel + "skeen_friend", "1"},
        {skel + "dunmo_friend", "1"}, {skel + "missile", "1"},    {skel + "shield", "2"}};
    for (const char* look : kLooks)
        loops.push_back({skel + "enemy_" + look, "1"});
    testing::expectLoopsClose(loops, repeat);
}

class PopularSpaceScreens : public testing::ArtScreens {
protected:
    // Draws the three background layers behind everything else, at -3, -2 and -1. The two offsets
    // slide the far and near layers separately, as in flight, while the sky stays put.
    void scene(float farX = 0, float nearX = 0) {
        const std::string spr = kSpace + "Sprites/";
        picture(spr + "sky", 512, 307, -3);
        // Four tiles 1024 wide show pictures 0, 1, 2 and 0 again. The repeated first one lets a
        // shifted scene show the join where the strip starts over.
        for (int i = 0; i < 4; ++i)
            picture(spr + "far_" + std::to_string(i % 3), farX + 512 + 1024 * i, 307, -2);
        // The near tiles are 1085 apart and centred on half of that, 542.5, so the first one
        // starts at x = 0. The pictures go 0, 1, 0.
        for (int i = 0; i < 3; ++i)
            picture(spr + "near_" + std::to_string(i % 2), nearX + 542.5f + 1085 * i, 307, -1);
    }
};

TEST_F(PopularSpaceScreens, ShipsEnemiesAndItems) {
    const std::string spr = kSpace + "Sprites/", skel = kSpace + "Skeletons/";
    scene();
    rig(skel + "tarvo_ship", "1", 0.2f, 250, 420, 10);
    rig(skel + "corra_ship", "3", 0.2f, 250, 190, 10);
    rig(skel + "skeen_friend", "1", 0.2f, 210, 525, 9);
    rig(skel + "dunmo_friend", "1", 0.2f, 210, 335, 9);
    for (int i = 0; i < 4; ++i)
        picture(spr + "bim_" + std::to_string(i + 1), 420 + 60 * i, 449, 5);
    rig(skel + "enemy_1", "1", 0.3f, 850, 470, 1);
    rig(skel + "enemy_2", "1", 0.3f, 850, 300, 1);
    rig(skel + "enemy_3", "1", 0.3f, 850, 120, 1);
    // Each enemy's letter where the game puts it: one unit right of its bone "bone".
    picture("Game/Popular/Common/Sprites/alphabet_0", 850, 470 - 22, 3, 72, 72);
    // The letters lie 22, 6 and 12 below their rigs' positions because the bone sits elsewhere in
    // each rig. Their order 3 puts them over the enemies at 1.
    picture("Game/Popular/Common/Sprites/alphabet_1", 854, 300 - 6, 3, 72, 72);
    picture("Game/Popular/Common/Sprites/alphabet_2", 850, 120 - 12, 3, 70, 70);
    picture(spr + "item_friends", 600, 560, 8);
    picture(spr + "item_shield", 600, 80, 8);
    picture(spr + "item_stone", 680, 330, 8);
    rig(skel + "missile", "1", 0.1f, 700, 200, 5);
    // The points are the positions of the first ship, the first enemy and the friends item, so
    // they must move along with those if the layout changes.
    shoot("space_scene", {{250, 420}, {850, 470}, {600, 560}});
    // Without this the first scene's objects would still stand in the second picture.
    clear();
    // Shows both strips at their wrap: the fourth far tile moves from 3584 to 513 and the third
    // near tile from 2712.5 to 543.5, so each repeated first picture starts at x = 1, with the
    // join at the left edge.
    scene(-3071, -2169);
    rig(skel + "tarvo_ship", "2", 0.3f, 300, 307, 10);
    rig(skel + "corra_ship", "1", 0.3f, 300, 120, 10);
    // Placed exactly on the ship above, one order higher, so that the bubble covers it.
    rig(skel + "shield", "2", 0.3f, 300, 120, 11);
    rig(skel + "enemy_boss", "1", 0.3f, 820, 330, 1);
    picture("Game/Popular/Common/Sprites/alphabet_25", 820, 348, 3, 90, 90);
    rig(skel + "explosion", "animation", 0.2f, 600, 480, 6);
    rig(skel + "enemy_2", "2", 0.3f, 620, 160, 1);
    shoot("space_hit_shield_boss", {{300, 307}, {820, 330}});
}

TEST_F(PopularSpaceScreens, OpeningAndEnding) {
    picture(kSpace + "Sprites/opening", 512, 307);
    shoot("space_opening", {{280, 330}});
    clear();
    picture(kSpace + "Sprites/ending", 512, 307);
    shoot("space_ending", {{300, 380}});
}

}  // namespace
}  // namespace lw
