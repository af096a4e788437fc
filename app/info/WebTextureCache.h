#pragma once
// Pictures from the web, downloaded once per process and kept in memory by URL.
//
//   WebTextureCache::Instance()->GetSprite(url, [](std::shared_ptr<Sprite> s) { ... });
//
// Two requests for the same URL while it downloads share one download. A failed download
// (transport or HTTP error, not a PNG, too large) answers with no texture and a log line.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/platform/HttpRequest.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"

namespace lw {
class Texture;
class Sprite;
}  // namespace lw

namespace lw::app {

class WebTextureCache : public Component {
    LW_COMPONENT(WebTextureCache, Component)
public:
    static constexpr const char* kObjectName = "WebTextureCache";
    static constexpr float kConnectTimeoutSeconds = 5;
    static constexpr float kTimeoutSeconds = 20;
    static constexpr size_t kMaxPictureBytes = size_t{4} << 20;

    using TextureCallback = std::function<void(bool usedCache, std::shared_ptr<Texture>)>;
    using SpriteCallback = std::function<void(std::shared_ptr<Sprite>)>;

    /// The cache of this process: found in the loaded scenes, else created (kept across scenes).
    static WebTextureCache* Instance();

    /// Starts CGetTexture on the cache's object.
    void GetTexture(const std::string& url, TextureCallback callback);
    /// The texture of `url`, from the cache or downloaded; `callback` (may be empty) gets
    /// whether the cache answered and the texture (null when there is none).
    Routine CGetTexture(std::string url, TextureCallback callback);
    /// Like GetTexture, but hands over a sprite of the whole texture with a centred pivot.
    void GetSprite(const std::string& url, SpriteCallback callback);
    /// The sprite of an already cached texture (null when `url` is not cached).
    std::shared_ptr<Sprite> cachedSprite(const std::string& url) const;

    /// The limits of picture downloads.
    static HttpLimits pictureLimits();

    std::unordered_map<std::string, std::shared_ptr<Texture>> textureCacheDict;
    /// Downloads under way, by URL.
    std::unordered_map<std::string, std::shared_ptr<HttpRequest>> requestCacheDict;

private:
    static Handle<WebTextureCache> s_instance;
};

}  // namespace lw::app
