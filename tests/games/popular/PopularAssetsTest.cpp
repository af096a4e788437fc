// The popular line's shared letters: the 26 letter pictures, cards, card voices and letter
// templates exist and load; each letter's trigger hull covers its picture's middle; and the
// letter sheets render (PNGs under <build>/art-preview to look at).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArtChecks.h"
#include "engine/physics/Collider2D.h"

namespace lw {
namespace {

using testing::Asset;
using testing::Kind;

const testing::Folders kFolders{"Game/Popular/", "Game/Popular_En/"};
constexpr int kLetters = 26;

std::string letterPicture(int i) {
    return "Game/Popular/Common/Sprites/alphabet_" + std::to_string(i);
}
std::string letterCard(int i) {
    return "Game/Popular/Common/Sprites/card_" + std::to_string(i);
}

const std::vector<Asset>& letterAssets() {
    static const std::vector<Asset> table = [] {
        std::vector<Asset> t;
        for (int i = 0; i < kLetters; ++i) {
            t.push_back({Kind::Picture, letterPicture(i)});
            t.push_back({Kind::Picture, letterCard(i)});
            t.push_back({Kind::Voice, "Common/Sound/card_" + std::to_string(i)});
        }
        t.push_back({Kind::Template, "Game/Popular/Common/Prefabs/Alphabet"});
        t.push_back({Kind::Template, "Game/Popular/Common/Prefabs/LetterScene"});
        return t;
    }();
    return table;
}

class PopularLetters : public testing::AssetTest {};

TEST_F(PopularLetters, EveryLetterPictureCardAndVoiceLoads) {
    testing::expectAssetsLoad(letterAssets(), kFolders);
    testing::expectVoicesInBothLanguagesAndPicturesOnce(letterAssets(), kFolders);
}

// Every voice, in both languages, stands out of the line's effects and of the music.
TEST_F(PopularLetters, VoicesStandOutOfTheEffectsAndTheMusic) {
    testing::expectVoicesStandOut(letterAssets(), kFolders);
}

// The race takes a letter through its polygon: one per letter, named by its index, a trigger
// round the glyph's middle and within the picture.
TEST_F(PopularLetters, EachLetterTemplateHasATriggerOnItsGlyph) {
    HeadlessRunner run;
    auto t = Template::load("Game/Popular/Common/Prefabs/Alphabet");
    ASSERT_TRUE(t);
    GameObject* all = t->instantiate();
    ASSERT_TRUE(all);
    EXPECT_FALSE(all->activeSelf()) << "the letters wait, inactive, to be copied";
    ASSERT_EQ(all->childCount(), static_cast<size_t>(kLetters));
    for (int i = 0; i < kLetters; ++i) {
        SCOPED_TRACE(i);
        GameObject* l = all->find(std::to_string(i));
        ASSERT_TRUE(l);
        auto* poly = l->getComponent<PolygonCollider2D>();
        auto* r = l->getComponent<SpriteRenderer>();
        ASSERT_TRUE(poly && r && r->sprite);
        EXPECT_TRUE(poly->isTrigger());
        EXPECT_EQ(r->sprite->path(), letterPicture(i));
        const Vec2 half = r->sprite->size() * 0.5f;
        ASSERT_GE(poly->points().size(), 3u);
        EXPECT_LE(poly->points().size(), 8u);
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (Vec2 p : poly->points()) {
            EXPECT_LE(std::fabs(p.x), half.x + 1e-3f);
            EXPECT_LE(std::fabs(p.y), half.y + 1e-3f);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        // The hull spans most of the picture: the letter, not a speck of it.
        EXPECT_GT(maxY - minY, half.y * 1.5f);
        EXPECT_GT(maxX - minX, 0.2f);
    }
    GameObject::destroy(all);
}

class PopularLetterScreens : public testing::ArtScreens {};

TEST_F(PopularLetterScreens, LettersAndCards) {
    picture("default/layer", 512, 307, -1);
    for (int i = 0; i < kLetters; ++i) {
        const int row = i / 9, col = i % 9;
        picture(letterPicture(i), 70 + 110 * col, 530 - 150 * row);
    }
    // The smallest size a letter is shown at: on a card in an opening slot.
    for (int i = 0; i < 10; ++i)
        picture(letterCard(i), 60 + 75 * i, 70, 0, 12, 12);
    shoot("letters", {{70, 530}, {510, 380}, {60, 70}});
    clear();
    picture("default/layer", 512, 307, -1);
    for (int i = 0; i < 9; ++i)
        picture(letterCard(i * 3), 60 + 113 * i, 307, 0, 30, 30);
    shoot("letter_cards", {{60, 307}, {963, 307}});
}

}  // namespace
}  // namespace lw
