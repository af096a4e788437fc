// Big pictures nobody reads decode when wanted (prepared or drawn) and give their pixels back
// once not drawn for a while; small ones decode as soon as they are opened.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempAssets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/ui/Image.h"
#include "engine/resources/AssetLoader.h"
#include "engine/resources/Resources.h"
#include "engine/testing/HeadlessRunner.h"

namespace lw {
namespace {

// A square of `side` pixels: 512 is 1 MB decoded, 64 is 16 KB.
std::string square(int side, const char* fill) {
    const std::string s = std::to_string(side);
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + s + R"(" height=")" + s +
           R"("><rect width=")" + s + R"(" height=")" + s + R"(" fill=")" + fill + R"("/></svg>)";
}

class OnDemandPicture : public ::testing::Test {
protected:
    void SetUp() override {
        assets.add("Pics/big_red.svg", square(512, "#ff0000"));
        assets.add("Pics/big_green.svg", square(512, "#00ff00"));
        assets.add("Pics/big_blue.svg", square(512, "#0000ff"));
        assets.add("Pics/small.svg", square(64, "#ffffff"));
    }
    static std::shared_ptr<Texture> texture(const char* path) {
        auto s = Resources::load<Sprite>(path);
        return s ? s->texture() : nullptr;
    }
    GameObject* spriteObject(const char* name, const char* path, GameObject* parent = nullptr) {
        GameObject* o = GameObject::create(name, parent);
        o->transform().setLocalPosition({0, 0, 0});
        o->transform().setLocalScale({100, 100, 1});
        o->addComponent<SpriteRenderer>()->sprite = Resources::load<Sprite>(path);
        return o;
    }
    Pixel centre() {
        std::vector<Pixel> px;
        int w = 0, h = 0;
        EXPECT_TRUE(Renderer::get().capture(px, w, h));
        return px.empty() ? Pixel{} : px[static_cast<size_t>(h / 2) * w + w / 2];
    }

    testing::TempAssets assets;
    HeadlessRunner run;
};

TEST_F(OnDemandPicture, BigPicturesWaitToBeWantedSmallOnesAndReadOnesDecodeAtOnce) {
    const size_t before = AssetLoader::pendingCount();
    auto big = texture("Pics/big_red");
    ASSERT_TRUE(big);
    EXPECT_TRUE(big->onDemand());
    EXPECT_EQ(big->width(), 512) << "its size is known at once";
    EXPECT_EQ(AssetLoader::pendingCount(), before) << "nothing decodes it yet";
    auto small = texture("Pics/small");
    EXPECT_FALSE(small->onDemand());
    EXPECT_EQ(AssetLoader::pendingCount(), before + 1);
    auto read = Resources::load<Texture>("Pics/big_green");  // read and written by code
    EXPECT_FALSE(read->onDemand());
    big->prepare();
    big->prepare();  // once is enough
    EXPECT_EQ(AssetLoader::pendingCount(), before + 3);
    run.step();
    EXPECT_FALSE(big->decoding());
    EXPECT_FALSE(small->decoding());
}

TEST_F(OnDemandPicture, APictureNotDrawnForAWhileGivesItsPixelsBackAndDrawsTheSameAgain) {
    GameObject* o = spriteObject("red", "Pics/big_red");
    auto tex = texture("Pics/big_red");
    EXPECT_EQ(centre(), (Pixel{255, 0, 0, 255})) << "drawn without being prepared: decoded then";
    EXPECT_FALSE(tex->decoding());
    // Drawn every half second: kept.
    for (int i = 0; i < 8; ++i) {
        run.runSeconds(0.5f);
        centre();
    }
    EXPECT_FALSE(tex->decoding());
    o->setActive(false);
    run.runSeconds(static_cast<float>(Texture::kIdleSeconds) + 1.5f);
    EXPECT_TRUE(tex->decoding()) << "its pixels were given back";
    o->setActive(true);
    EXPECT_EQ(centre(), (Pixel{255, 0, 0, 255}));
    EXPECT_FALSE(tex->decoding());
}

// When frames are drawn (a window), only what is on screen or within a screen of it counts as
// shown: a big picture far along a road gives its pixels back, and decodes again on the loader
// when it comes within a screen, before it is on screen. A picture on screen kept transparent
// (about to fade in) is kept.
TEST_F(OnDemandPicture, DrawnFramesKeepOnlyWhatIsWithinAScreenOfTheView) {
    GameObject* far = spriteObject("far", "Pics/big_red");
    GameObject* faded = spriteObject("faded", "Pics/big_green");
    faded->getComponent<SpriteRenderer>()->setAlpha(0);
    auto red = texture("Pics/big_red");
    auto green = texture("Pics/big_green");
    auto drawFor = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / run.frameTime()); ++i) {
            run.step();
            centre();
        }
    };
    drawFor(0.5f);
    EXPECT_FALSE(red->decoding()) << "drawn on screen";
    far->transform().setLocalPosition({4000, 0, 0});
    drawFor(static_cast<float>(Texture::kIdleSeconds) + 1.5f);
    EXPECT_TRUE(red->decoding()) << "far off screen for longer than the idle time";
    EXPECT_FALSE(green->decoding()) << "on screen though transparent";
    far->transform().setLocalPosition({1100, 0, 0});  // off screen, within a screen of it
    drawFor(2 * run.frameTime());
    EXPECT_FALSE(red->decoding()) << "decoded ahead of coming into view";
    far->transform().setLocalPosition({0, 0, 0});
    faded->setActive(false);
    EXPECT_EQ(centre(), (Pixel{255, 0, 0, 255}));

    // Prepared with the rest of its step but far along the road: given back after the idle time,
    // not kept for the wait of a picture still to be shown.
    far->transform().setLocalPosition({4000, 0, 0});
    drawFor(static_cast<float>(Texture::kIdleSeconds) + 1.5f);
    ASSERT_TRUE(red->decoding());
    Renderer::preparePictures(*far);
    drawFor(static_cast<float>(Texture::kIdleSeconds) + 1.5f);
    EXPECT_TRUE(red->decoding()) << "prepared, passed by far off screen, then idle";

    // Frames not drawn (headless between screenshots): whatever active renderers show is kept.
    far->transform().setLocalPosition({0, 0, 0});
    EXPECT_EQ(centre(), (Pixel{255, 0, 0, 255}));
    far->transform().setLocalPosition({4000, 0, 0});
    run.runSeconds(static_cast<float>(Texture::kIdleSeconds) + 1.5f);
    EXPECT_FALSE(red->decoding());
}

TEST_F(OnDemandPicture, PreparingATreeWantsWhatItsActiveBranchesShow) {
    GameObject* root = spriteObject("root", "Pics/big_red");
    root->setActive(false);  // its own flag does not count: it is about to be shown
    GameObject* shown = GameObject::create("shown", root);
    shown->addComponent<Image>()->sprite = Resources::load<Sprite>("Pics/big_green");
    GameObject* hidden = spriteObject("hidden", "Pics/big_blue", root);
    hidden->setActive(false);
    Renderer::preparePictures(*root);
    run.step();
    EXPECT_FALSE(texture("Pics/big_red")->decoding());
    EXPECT_FALSE(texture("Pics/big_green")->decoding());
    EXPECT_TRUE(texture("Pics/big_blue")->decoding());
    // A branch left out is passed over, inactive or not.
    Renderer::preparePictures(*root, true,
                              [](const GameObject& o) { return o.name() == "hidden"; });
    run.step();
    EXPECT_TRUE(texture("Pics/big_blue")->decoding());
    Renderer::preparePictures(*root, true);  // what waits inactive too
    run.step();
    EXPECT_FALSE(texture("Pics/big_blue")->decoding());
}

TEST_F(OnDemandPicture, APreloadedSceneHasItsPicturesDecodedBeforeItOpens) {
    Renderer::get();  // the renderer is what decodes a preloaded scene's pictures
    assets.add("Scenes/Pictures.json", R"({"name": "Pictures", "children": [
        {"name": "bg", "components": [{"type": "SpriteRenderer", "sprite": "Pics/big_red"}]},
        {"name": "later", "active": false,
         "components": [{"type": "SpriteRenderer", "sprite": "Pics/big_blue"}]}]})");
    ASSERT_TRUE(Engine::current().scenes().preloadScene("Pictures"));
    run.step();
    EXPECT_FALSE(texture("Pics/big_red")->decoding());
    EXPECT_TRUE(texture("Pics/big_blue")->decoding());
}

}  // namespace
}  // namespace lw
