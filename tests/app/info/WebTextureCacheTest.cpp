/*
 * Checks that pictures are downloaded once per link and then shared, and that a failed download is
 * answered with a null texture. Answers come through callbacks, so a test starts a download, lets
 * runUntil step the program until its flag is set, and then looks at the result. The picture count
 * of the fixture's server tells a real download from a cached answer. The last test takes the same
 * path through util, which also wraps a texture in a sprite.
 */
#include "InfoServerFixture.h"
#include "app/info/WebTextureCache.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace lw::app::testing {
namespace {

using WebTextureCacheTest = InfoServerTest;

TEST_F(WebTextureCacheTest, RequestsForOneLinkShareOneDownloadAndLaterOnesUseTheCache) {
    const std::string url = server->baseUrl() + "/pictures/featured_app.png";
    WebTextureCache* cache = WebTextureCache::Instance();
    EXPECT_EQ(WebTextureCache::Instance(), cache);
    // done is kept apart from texture because a null texture is a valid answer too.
    struct Answer {
        bool done = false;
        bool usedCache = false;
        std::shared_ptr<Texture> texture;
    };
    Answer a, b, c;
    // The callback writes through a reference, so its Answer has to stay alive until the answer
    // has come.
    auto into = [](Answer& x) {
        return [&x](bool used, std::shared_ptr<Texture> t) { x = {true, used, std::move(t)}; };
    };
    // No frame runs between the two calls, so the second finds the first download still under way.
    // One request at the server and one shared Texture show that it joined in.
    cache->GetTexture(url, into(a));
    cache->GetTexture(url, into(b));
    ASSERT_TRUE(runUntil([&] { return a.done && b.done; }));
    EXPECT_EQ(server->handler().pictureRequests(), 1);
    ASSERT_NE(a.texture, nullptr);
    EXPECT_EQ(a.texture, b.texture);
    EXPECT_EQ(a.texture->width(), 120);
    EXPECT_FALSE(a.usedCache);

    cache->GetTexture(url, into(c));
    ASSERT_TRUE(runUntil([&] { return c.done; }));
    EXPECT_TRUE(c.usedCache);
    EXPECT_EQ(c.texture, a.texture);
    EXPECT_EQ(server->handler().pictureRequests(), 1);
    EXPECT_TRUE(cache->requestCacheDict.empty());
}

TEST_F(WebTextureCacheTest, AFailedDownloadAnswersWithNoTextureAndALogLine) {
    struct Case {
        const char* what;
        std::string url;
        const char* logged;
    };
    const Case cases[] = {
        {"missing picture", server->baseUrl() + "/pictures/none.png", " : HTTP 404"},
        {"not a picture", server->baseUrl() + "/pictures/../sample-reply.json", " : HTTP 404"},
        {"not http", "file:///etc/passwd", "file:///etc/passwd : "},
    };
    for (const Case& c : cases) {
        LogCapture log;
        bool done = false;
        // Starts as a real texture, so the null checked below can come only from the callback.
        std::shared_ptr<Texture> got = std::make_shared<Texture>();
        WebTextureCache::Instance()->GetTexture(c.url, [&](bool, std::shared_ptr<Texture> t) {
            done = true;
            got = std::move(t);
        });
        ASSERT_TRUE(runUntil([&] { return done; })) << c.what;
        EXPECT_EQ(got, nullptr) << c.what;
        EXPECT_TRUE(log.contains(c.logged)) << c.what;
        // A failure leaves no entry that a later request could take for a stored texture.
        EXPECT_FALSE(WebTextureCache::Instance()->textureCacheDict.contains(c.url)) << c.what;
    }
}

TEST_F(WebTextureCacheTest, UtilHandsOverTexturesAndCentredSprites) {
    bool called = false;
    std::shared_ptr<Texture> none = std::make_shared<Texture>();
    util->DownloadTexture("", [&](std::shared_ptr<Texture> t) {
        called = true;
        none = std::move(t);
    });
    EXPECT_TRUE(called) << "an empty link is answered at once";
    EXPECT_EQ(none, nullptr);
    // With an empty link and no callback there is nobody to answer, and the call must still return
    // normally.
    util->DownloadTexture("", nullptr);

    std::shared_ptr<Sprite> sprite;
    bool arrived = false;
    util->DownloadSprite(server->baseUrl() + "/pictures/channel_thumb.png",
                         [&](std::shared_ptr<Sprite> s) {
                             arrived = true;
                             sprite = std::move(s);
                         });
    ASSERT_TRUE(runUntil([&] { return arrived; }));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture()->width(), 160);
    EXPECT_FLOAT_EQ(sprite->normalizedPivot().x, 0.5f);
    EXPECT_FLOAT_EQ(sprite->normalizedPivot().y, 0.5f);

    arrived = false;
    // Set to a real sprite again, so the null below is the answer of the failed download and not a
    // leftover.
    sprite = Sprite::fromTexture(Texture::blank(1, 1));
    util->DownloadSprite(server->baseUrl() + "/pictures/none.png", [&](std::shared_ptr<Sprite> s) {
        arrived = true;
        sprite = std::move(s);
    });
    ASSERT_TRUE(runUntil([&] { return arrived; }));
    EXPECT_EQ(sprite, nullptr);
}

}  // namespace
}  // namespace lw::app::testing
