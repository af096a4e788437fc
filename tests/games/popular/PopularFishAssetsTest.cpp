// The fish catch's pictures, skeletons, templates and clips: every one its templates name loads;
// the rigs have the animations and bones the game plays and reads, their loops close and
// switching leaves nothing behind; the play field has what the game finds in it by name; and the
// screens render (PNGs under <build>/art-preview to look at).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArtChecks.h"
#include "app/games/popular/GamePopularFish.h"
#include "app/host/GameScene.h"

namespace lw {
namespace {

using testing::Asset;
using testing::Kind;

// One table of asset names feeds the checks for loading, voices, rig parts and switching, so an
// entry added there reaches them without further code. The names are built by small path helpers
// and the diver and sea-creature arrays, which the loop checks and the rendered screens use as
// well. The play-field test works from the other end: it instantiates the templates and asks them
// for the objects, cards and clips by name. The screen tests place pictures and rigs at fixed
// points, then hand shoot() a file name and a few of those points.
const testing::Folders kFolders{"Game/Popular/", "Game/Popular_En/"};
constexpr const char* kFishing = "Game/Popular/PopularFish/";
constexpr int kFish = 10;
const char* const kDivers[] = {"tarvo", "corra", "dunmo", "skeen"};
const char* const kSea[] = {"Jellyfish", "Octopus", "Puffer", "Crab", "Seahorse"};

std::string fishing(const std::string& path) {
    return kFishing + path;
}
// Takes 1 to 10. The result starts at Characters/ with no game folder in front, unlike the paths
// made by fishing().
std::string fish(int n) {
    return "Characters/Fish/Fish_" + std::to_string(n);
}
std::string diver(const char* key) {
    return fishing("Skeletons/diver_") + key;
}

// The lambda fills the table once, on the first call; later calls return the same vector, so the
// reference stays good between tests.
const std::vector<Asset>& fishAssets() {
    static const std::vector<Asset> table = [] {
        std::vector<Asset> t;
        for (const char* d : kDivers) {
            // Plain entries are animation names, while the bone: and slot: prefixes ask for a part
            // of the rig instead. "hand" is the bone whose drawn position the catch point is
            // compared with in the play tests.
            std::vector<std::string> needs = {"1", "2", "3", "4", "5", "bone:hand", "slot:claw"};
            // Skeen faces left by turning round; the others have their own left-facing moves.
            if (std::string(d) != "skeen") needs.insert(needs.end(), {"6", "7", "8"});
            t.push_back({Kind::Skeleton, diver(d), needs});
            // Voice paths leave out the language folder, because the same clip is looked for under
            // both entries of kFolders. Effects and pictures carry their full path.
            for (const char* k : {"_sick", "_power", "_excited"})
                t.push_back({Kind::Voice, std::string("PopularFish/Sound/snd_") + d + k});
        }
        for (int n = 1; n <= kFish; ++n) {
            t.push_back({Kind::Skeleton, fish(n), {"2", "3", "4", "slot:card"}});
            // Skeletons count from 1 but cards and card voices from 0: the first round adds Fish_1
            // with card_0, the last Fish_10 with card_9.
            t.push_back({Kind::Picture, fishing("Sprites/card_") + std::to_string(n - 1)});
            t.push_back({Kind::Voice, "PopularFish/Sound/card_" + std::to_string(n - 1)});
        }
        for (const char* s : kSea)
            t.push_back({Kind::Skeleton, std::string("Characters/Sea/") + s, {"1"}});
        for (const char* b : {"bomb_1", "bomb_2", "effect"})
            t.push_back({Kind::Skeleton, fishing("Skeletons/") + b, {"1"}});
        for (const char* p : {"bg_sea", "opening", "ending"})
            t.push_back({Kind::Picture, fishing("Sprites/") + p});
        for (const char* v : {"narr", "narr_op", "narr_ed"})
            t.push_back({Kind::Voice, std::string("PopularFish/Sound/") + v});
        for (const char* e : {"snd_move", "snd_catch", "snd_bomb", "snd_up"})
            t.push_back({Kind::Effect, fishing("Sound/") + e});
        for (const char* p : {"Field", "GamePopularFish", "GameScene"})
            t.push_back({Kind::Template, fishing("Prefabs/") + p});
        // Only the game and host templates have an English twin. Field is listed under the Korean
        // folder alone, so both languages share one play field.
        for (const char* p : {"GamePopularFish", "GameScene"})
            t.push_back({Kind::Template, std::string("Game/Popular_En/PopularFish/Prefabs/") + p});
        return t;
    }();
    return table;
}

class PopularFishAssets : public testing::AssetTest {};

TEST_F(PopularFishAssets, EveryPictureSkeletonTemplateAndClipLoads) {
    testing::expectAssetsLoad(fishAssets(), kFolders);
    testing::expectVoicesInBothLanguagesAndPicturesOnce(fishAssets(), kFolders);
    testing::expectRigPartsSized(fishAssets());
}

// Every voice, in both languages, stands out of the line's effects and of the music.
TEST_F(PopularFishAssets, VoicesStandOutOfTheEffectsAndTheMusic) {
    testing::expectVoicesStandOut(fishAssets(), kFolders);
}

TEST_F(PopularFishAssets, LoopsCloseAndSwitchingLeavesNothingBehind) {
    std::vector<testing::Loop> loops;
    for (const char* d : kDivers) {
        // Animations 3 (the catch) and 4 (the stun) are left out: the game waits for their end, so
        // their last frame need not meet the first.
        for (const char* a : {"1", "2", "5"})
            loops.push_back({diver(d), a});
    }
    for (int n = 1; n <= kFish; ++n)
        loops.push_back({fish(n), "4"});
    for (const char* s : kSea)
        loops.push_back({std::string("Characters/Sea/") + s, "1"});
    for (const char* b : {"bomb_1", "bomb_2"})
        loops.push_back({fishing("Skeletons/") + b, "1"});
    testing::expectLoopsClose(loops);
    // This check gets the whole table, not just the loops above, since a one-shot animation can
    // also leave a pose behind for the next one.
    testing::expectSwitchingLeavesNothingBehind(fishAssets());
}

// What the game finds by name: both pairs with their "bone" children, ten fish with their
// trigger, two bombs and the puff, five creatures, the creatures' box and the hand; the host
// has ten slots, ten cards and the language's card voices; every clip the game asks for by name.
TEST_F(PopularFishAssets, ThePlayFieldTheHostAndTheSoundTableHaveWhatTheGameAsksFor) {
    HeadlessRunner run;
    GameObject* field = Template::load(fishing("Prefabs/Field"))->instantiate();
    // An ASSERT, because the lookups below go through this pointer; the paths themselves use
    // EXPECT so that one run lists every missing name.
    ASSERT_TRUE(field);
    for (const char* path : {"Character/1/tarvo_spine/bone", "Character/1/dunmo_spine/bone",
                             "Character/2/corra_spine/bone", "Character/2/skeen_spine/bone",
                             "Bomb/1", "Bomb/2", "Bomb/effect_spine", "Interrupt", "hint"})
        EXPECT_TRUE(field->find(path)) << path;
    for (int i = 1; i <= kFish; ++i) {
        // The lookup has to find inactive children too, as the fish are expected to be switched
        // off in the template.
        GameObject* f = field->find("Fish/" + std::to_string(i));
        ASSERT_TRUE(f) << i;
        EXPECT_FALSE(f->activeSelf()) << "fish wait for their launch";
    }
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(field->find("Interrupt_prefab/" + std::to_string(i))) << i;
    GameObject::destroy(field);
    for (const char* folder : {"Game/Popular/", "Game/Popular_En/"}) {
        const std::string base = std::string(folder) + "PopularFish/Prefabs/";
        SCOPED_TRACE(base);
        GameObject* h = Template::load(base + "GameScene")->instantiate();
        // A template that gives no object ends up as a null host, so the ASSERT below reports it
        // rather than the lookup crashing.
        auto* host = h ? h->getComponent<app::GameScene>() : nullptr;
        ASSERT_TRUE(host);
        EXPECT_EQ(host->cardSlotCnt, kFish);
        // The sizes are asserted before the loop: with an empty clip list the loop would pass
        // without having checked anything.
        ASSERT_EQ(host->cardSprList.size(), static_cast<size_t>(kFish));
        ASSERT_EQ(host->cardAudioList.size(), static_cast<size_t>(kFish));
        for (const auto& clip : host->cardAudioList) {
            ASSERT_NE(clip, nullptr);
            // A clip of the wrong language would still be non-null, so its path is checked as
            // well. The slash in "Game/Popular/" keeps the two apart: a path under
            // "Game/Popular_En/" does not contain it.
            EXPECT_NE(clip->path().find(folder), std::string::npos) << clip->path();
        }
        GameObject* g = Template::load(base + "GamePopularFish")->instantiate();
        auto* game = g ? g->getComponent<app::GamePopularFish>() : nullptr;
        ASSERT_TRUE(game);
        // Five shared names plus three calls for each of four divers make 17 lookups per language.
        std::vector<std::string> names = {"narr", "snd_move", "snd_catch", "snd_bomb", "snd_up"};
        for (const char* d : kDivers) {
            for (const char* k : {"_sick", "_power", "_excited"})
                names.push_back(std::string("snd_") + d + k);
        }
        for (const std::string& n : names)
            EXPECT_NE(game->soundObject.getAudioClip(n), nullptr) << n;
        GameObject::destroy(h);
        GameObject::destroy(g);
    }
    // One more frame runs after the objects are destroyed, while the runner still exists.
    run.step();
}

class PopularFishScreens : public testing::ArtScreens {};

TEST_F(PopularFishScreens, DiversInEveryMove) {
    picture(fishing("Sprites/bg_sea"), 512, 307, -1);
    const char* anims[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
    for (int i = 0; i < 4; ++i) {
        // Skeen, at index 3, stops after "5" because her rig is not required to have 6 to 8;
        // asking for them here would draw moves the table does not promise.
        for (int a = 0; a < (i == 3 ? 5 : 8); ++a) {
            rig(diver(kDivers[i]), anims[a], 0.25f, 70 + 126 * a, 540 - 150 * i, 10, 36, 36);
        }
    }
    // The second point is corra's "8": x is 70 + 126 * 7 = 952 and y is 540 - 150 = 390. Changing
    // the grid spacing means changing these points too.
    shoot("fish_divers", {{70, 540}, {952, 390}});
}

TEST_F(PopularFishScreens, FishSeaFriendsBombsAndThePuff) {
    picture(fishing("Sprites/bg_sea"), 512, 307, -1);
    const char* anims[] = {"4", "2", "3"};
    for (int n = 1; n <= kFish; ++n) {
        // The three moves rotate through the row: fish 1 shows "4", fish 2 "2", fish 3 "3" and
        // fish 4 "4" again. The tenth stands at x = 90 + 95 * 9 = 945.
        rig(fish(n), anims[(n - 1) % 3], 0.3f, 90 + 95 * (n - 1), 500, 10);
    }
    for (int i = 0; i < 5; ++i)
        rig(std::string("Characters/Sea/") + kSea[i], "1", 0.2f, 110 + 200 * i, 320, 10);
    rig(fishing("Skeletons/bomb_1"), "1", 0.2f, 200, 130, 10);
    rig(fishing("Skeletons/bomb_2"), "1", 0.5f, 420, 130, 10);
    rig(fishing("Skeletons/effect"), "1", 0.25f, 700, 130, 10);
    // One point per row: the first fish, the last sea creature at 110 + 200 * 4 = 910, and bomb_1.
    shoot("fish_sea", {{90, 500}, {910, 320}, {200, 130}});
}

TEST_F(PopularFishScreens, CountingCardsOpeningAndEnding) {
    picture("default/layer", 512, 307, -1);
    for (int k = 0; k < kFish; ++k) {
        // Five cards to a row: card 7 has k % 5 = 2, so it lands at x = 510 in the lower row. Card
        // 9 ends at 920, 160, the second point given to shoot().
        const float x = 100 + 205 * static_cast<float>(k % 5);
        const float y = k < 5 ? 460 : 160;
        picture(fishing("Sprites/card_") + std::to_string(k), x, y, 1, 55, 55);
    }
    shoot("fish_cards", {{100, 460}, {920, 160}});
    clear();
    picture(fishing("Sprites/opening"), 512, 307);
    shoot("fish_opening", {{360, 300}});
    clear();
    picture(fishing("Sprites/ending"), 512, 307);
    shoot("fish_ending", {{400, 200}});
}

}  // namespace
}  // namespace lw
