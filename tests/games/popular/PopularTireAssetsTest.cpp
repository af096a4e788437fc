// The tug of war's pictures, skeletons, templates and clips: every one its templates name loads;
// the rigs have the animations and bones the game plays and reads, their loops close and
// switching leaves nothing behind; every sound the game asks for by name is in its sound table in
// both languages; and the screens render (PNGs under <build>/art-preview to look at).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArtChecks.h"
#include "app/games/popular/GamePopularTire.h"
#include "app/host/GameScene.h"

namespace lw {
namespace {

using testing::Asset;
using testing::Kind;

// The closing slash matters when a path is searched for its folder: "Game/Popular/" does not occur
// in "Game/Popular_En/", so the two languages can't be mistaken for each other.
const testing::Folders kFolders{"Game/Popular/", "Game/Popular_En/"};
constexpr const char* kTire = "Game/Popular/PopularTire/";
constexpr int kChallengers = 10;
const char* const kHeroes[] = {"tarvo", "corra", "dunmo", "skeen"};

// Gives the full path in the Korean folder. Voices are not built with it, since their entries must
// stay free of a language.
std::string tire(const std::string& path) {
    return kTire + path;
}
// Challengers are counted from 1 to kChallengers, and their rigs lie outside the game's own
// folder.
std::string challenger(int n) {
    return "Characters/Bumper/Bumper_" + std::to_string(n);
}

/// The names the game plays from its sound table.
std::vector<std::string> tableSounds() {
    // Four fixed names and three for each of the four heroes make sixteen. The list is kept apart
    // from the asset table because these are the bare names handed to getAudioClip, not paths.
    std::vector<std::string> out = {"narr", "snd_appear", "snd_brake", "snd_kick"};
    for (const char* h : kHeroes) {
        for (const char* k : {"_power", "_excited", "_yaho"})
            out.push_back(std::string("snd_") + h + k);
    }
    return out;
}

// Made once and shared by the tests below, like a constant. Heroes and challengers are added by
// loops, so a new hero in kHeroes brings its rig and its three voices into the checks.
const std::vector<Asset>& tireAssets() {
    static const std::vector<Asset> table = [] {
        std::vector<Asset> t;
        for (const char* h : kHeroes) {
            t.push_back({Kind::Skeleton, tire("Skeletons/hero_") + h, {"1", "2", "3", "4"}});
            for (const char* k : {"_power", "_excited", "_yaho"})
                t.push_back({Kind::Voice, std::string("PopularTire/Sound/snd_") + h + k});
        }
        // Rigs count from 1 but cards and card voices from 0: challenger 1 goes with card_0 and
        // challenger 10 with card_9. Each rig must also have the bone "bar".
        for (int n = 1; n <= kChallengers; ++n) {
            t.push_back({Kind::Skeleton, challenger(n), {"1", "2", "3", "4", "bone:bar"}});
            t.push_back({Kind::Picture, tire("Sprites/card_") + std::to_string(n - 1)});
            t.push_back({Kind::Voice, "PopularTire/Sound/card_" + std::to_string(n - 1)});
        }
        for (const char* p : {"bg_1", "bg_2", "gauge_frame", "gauge_bar", "opening", "ending"})
            t.push_back({Kind::Picture, tire("Sprites/") + p});
        for (const char* v : {"narr", "narr_op", "narr_ed"})
            t.push_back({Kind::Voice, std::string("PopularTire/Sound/") + v});
        for (const char* e : {"snd_appear", "snd_brake", "snd_kick"})
            t.push_back({Kind::Effect, tire("Sound/") + e});
        // The parts are listed in the Korean folder alone; the two whole scenes are listed in both
        // folders.
        for (const char* p : {"Hero", "Enemy", "Bg", "Gage", "GamePopularTire", "GameScene"}) {
            t.push_back({Kind::Template, tire("Prefabs/") + p});
            // Picks out "GamePopularTire" and "GameScene". "Gage" does not pass, as its fourth
            // letter differs, so no English copy of it is asked for.
            if (std::string(p).starts_with("Game"))
                t.push_back(
                    {Kind::Template, "Game/Popular_En/PopularTire/Prefabs/" + std::string(p)});
        }
        return t;
    }();
    return table;
}

class PopularTireAssets : public testing::AssetTest {};

TEST_F(PopularTireAssets, EveryPictureSkeletonTemplateAndClipLoads) {
    testing::expectAssetsLoad(tireAssets(), kFolders);
    testing::expectVoicesInBothLanguagesAndPicturesOnce(tireAssets(), kFolders);
    testing::expectRigPartsSized(tireAssets());
}

// Every voice, in both languages, stands out of the line's effects and of the music.
TEST_F(PopularTireAssets, VoicesStandOutOfTheEffectsAndTheMusic) {
    testing::expectVoicesStandOut(tireAssets(), kFolders);
}

// The heroes' "1" is left out, so it need not close, whereas all four of a challenger's must. That
// makes 4 x 3 + 10 x 4 = 52 loops.
TEST_F(PopularTireAssets, LoopsCloseAndSwitchingLeavesNothingBehind) {
    std::vector<testing::Loop> loops;
    for (const char* h : kHeroes) {
        for (const char* a : {"2", "3", "4"})
            loops.push_back({tire("Skeletons/hero_") + h, a});
    }
    for (int n = 1; n <= kChallengers; ++n) {
        for (const char* a : {"1", "2", "3", "4"})
            loops.push_back({challenger(n), a});
    }
    testing::expectLoopsClose(loops);
    testing::expectSwitchingLeavesNothingBehind(tireAssets());
}

// The host has a card and a card voice for each challenger and eight slots; the game finds
// every clip it asks for by name, in either language.
TEST_F(PopularTireAssets, TheHostAndTheSoundTableHaveWhatTheGameAsksFor) {
    HeadlessRunner run;
    for (const char* folder : {"Game/Popular/", "Game/Popular_En/"}) {
        const std::string base = std::string(folder) + "PopularTire/Prefabs/";
        // Adds the folder to a failure's message, which would otherwise not tell which language
        // failed.
        SCOPED_TRACE(base);
        GameObject* h = Template::load(base + "GameScene")->instantiate();
        // An instance that could not be made ends in the failed assertion below rather than in a
        // crash here.
        auto* host = h ? h->getComponent<app::GameScene>() : nullptr;
        ASSERT_TRUE(host);
        EXPECT_EQ(host->cardSlotCnt, 8);
        // These sizes are asserted, not just expected, because the loop below indexes both lists
        // up to kChallengers.
        ASSERT_EQ(host->cardSprList.size(), static_cast<size_t>(kChallengers));
        ASSERT_EQ(host->cardAudioList.size(), static_cast<size_t>(kChallengers));
        for (int i = 0; i < kChallengers; ++i) {
            EXPECT_NE(host->cardSprList[static_cast<size_t>(i)], nullptr) << i;
            auto clip = host->cardAudioList[static_cast<size_t>(i)];
            ASSERT_NE(clip, nullptr) << i;
            // A clip that loads is not enough: the English host must hold the English voice, so
            // its path has to contain the folder being tested.
            EXPECT_NE(clip->path().find(folder), std::string::npos) << clip->path();
        }
        GameObject* g = Template::load(base + "GamePopularTire")->instantiate();
        auto* game = g ? g->getComponent<app::GamePopularTire>() : nullptr;
        ASSERT_TRUE(game);
        for (const std::string& n : tableSounds()) {
            auto clip = game->soundObject.getAudioClip(n);
            ASSERT_NE(clip, nullptr) << n;
            // Only spoken clips must come from the language's folder. An effect such as "snd_kick"
            // has to be found by name but may come from anywhere.
            const bool voice = n == "narr" || n.find("_power") != std::string::npos ||
                               n.find("_excited") != std::string::npos ||
                               n.find("_yaho") != std::string::npos;
            if (voice) {
                EXPECT_NE(clip->path().find(folder), std::string::npos) << clip->path();
            }
        }
        GameObject::destroy(h);
        GameObject::destroy(g);
        // The frame after the two destroys clears the objects away before the other language's
        // scenes are made.
        run.step();
    }
}

class PopularTireScreens : public testing::ArtScreens {};

TEST_F(PopularTireScreens, HeroesAndChallengers) {
    picture(tire("Sprites/bg_1"), 512, 307, -1);
    const char* anims[] = {"1", "2", "3", "4"};
    // One row for each hero and one column for each animation: x runs 130, 385, 640, 895 and y
    // 470, 320, 170, 20. The picture's two points lie 50 above the first and the last rig.
    for (int i = 0; i < 4; ++i) {
        for (int a = 0; a < 4; ++a) {
            rig(tire("Skeletons/hero_") + kHeroes[i], anims[a], 0.2f, 130 + 255 * a, 470 - 150 * i,
                10, 55, 55);
        }
    }
    shoot("tire_heroes", {{130, 520}, {895, 70}});
    clear();
    picture(tire("Sprites/bg_2"), 512, 307, -1);
    // Two rows of five, with the animations taken in turn. Challenger 7 has col 1 and row 1, so it
    // stands at (310, 110) and plays "3".
    for (int n = 1; n <= kChallengers; ++n) {
        const int col = (n - 1) % 5, row = (n - 1) / 5;
        rig(challenger(n), anims[(n - 1) % 4], 0.15f, 110 + 200 * col, 360 - 250 * row, 10, 70, 70);
    }
    shoot("tire_challengers", {{110, 420}, {910, 170}});
}

// Each stage is drawn with its own ground, a hero from a different group and another challenger,
// all in the pushing and pulling pose "3".
TEST_F(PopularTireScreens, TheTwoStagesWithTheirGroundsJoinedAndTheGauge) {
    for (int stage = 1; stage <= 2; ++stage) {
        const std::string bg = tire("Sprites/bg_") + std::to_string(stage);
        // The ground scrolled a little, with its copy on the left: no seam at the join.
        picture(bg, 512 + 300, 307, -1);
        // The tiles are 1024 wide, so the first spans 300 to 1324 and this one -724 to 300. They
        // meet at x = 300, well inside the picture, where a seam would show.
        picture(bg, 512 + 300 - 1024, 307, -1);
        picture(tire("Sprites/gauge_frame"), 512, 492, 30);
        // Same place as the frame but one order higher, so the bar is drawn over it.
        picture(tire("Sprites/gauge_bar"), 512, 492, 31);
        rig(tire(stage == 1 ? "Skeletons/hero_tarvo" : "Skeletons/hero_dunmo"), "3", 0.2f, 330, 187,
            20);
        rig(challenger(stage == 1 ? 1 : 7), "3", 0.2f, 648, 187, 22);
        shoot("tire_stage_" + std::to_string(stage), {{330, 260}, {648, 260}, {512, 492}});
        clear();
    }
}

TEST_F(PopularTireScreens, CardsOpeningAndEnding) {
    picture("default/layer", 512, 307, -1);
    // Two rows of five cards: card 7 has k % 5 = 2, which puts it at (510, 160). The points given
    // to the picture below are the centres of the first and the last card.
    for (int k = 0; k < kChallengers; ++k) {
        const float x = 100 + 205 * static_cast<float>(k % 5);
        const float y = k < 5 ? 460 : 160;
        picture(tire("Sprites/card_") + std::to_string(k), x, y, 1, 55, 55);
    }
    shoot("tire_cards", {{100, 460}, {920, 160}});
    clear();
    picture(tire("Sprites/opening"), 512, 307);
    shoot("tire_opening", {{330, 250}, {648, 250}});
    clear();
    picture(tire("Sprites/ending"), 512, 307);
    shoot("tire_ending", {{510, 250}});
}

}  // namespace
}  // namespace lw
