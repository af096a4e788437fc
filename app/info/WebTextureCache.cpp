/*
 * Serves web pictures from a table in memory and downloads those it lacks. CGetTexture does the
 * work for both GetTexture and GetSprite: it looks in the texture table, joins or starts a
 * request, stores the decoded result and then calls back. A failure stores nothing, so a later
 * call tries again.
 */
#include "app/info/WebTextureCache.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Http.h"
#include "engine/platform/PngTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace lw::app {

LW_REGISTER_COMPONENT(WebTextureCache);

Handle<WebTextureCache> WebTextureCache::s_instance;

namespace {
WebTextureCache* findInScenes() {
    SceneManager& sm = Engine::current().scenes();
    // A component under a root that is being destroyed is passed over, or Instance() would hand
    // out a cache about to vanish.
    for (Scene* s : {&sm.persistentScene(), &sm.activeScene()}) {
        for (size_t i = 0; i < s->rootCount(); ++i) {
            GameObject* r = s->root(i);
            if (r->isDestroying()) continue;
            if (auto* c = r->getComponentInChildren<WebTextureCache>(true)) return c;
        }
    }
    return nullptr;
}
}  // namespace

WebTextureCache* WebTextureCache::Instance() {
    // The handle gives null once the component is gone, and the search then starts again.
    if (WebTextureCache* c = s_instance.get()) return c;
    WebTextureCache* c = findInScenes();
    if (!c) {
        GameObject* o = GameObject::create(kObjectName);
        Engine::current().scenes().dontDestroyOnLoad(o);
        c = o->addComponent<WebTextureCache>();
    }
    s_instance = Handle<WebTextureCache>(c);
    return c;
}

HttpLimits WebTextureCache::pictureLimits() {
    HttpLimits l;
    l.connectTimeoutSeconds = kConnectTimeoutSeconds;
    l.timeoutSeconds = kTimeoutSeconds;
    l.maxBodyBytes = kMaxPictureBytes;
    return l;
}

void WebTextureCache::GetTexture(const std::string& url, TextureCallback callback) {
    startRoutine(CGetTexture(url, std::move(callback)));
}

Routine WebTextureCache::CGetTexture(std::string url, TextureCallback callback) {
    // Stays true for an empty URL too, which answers with no texture and no download. A caller
    // that joins a running download gets false.
    bool usedCache = true;
    if (!url.empty() && !textureCacheDict.contains(url)) {
        usedCache = false;
        std::shared_ptr<HttpRequest> req;
        if (auto it = requestCacheDict.find(url); it != requestCacheDict.end()) {
            req = it->second;
        } else {
            req = Http::current().get(url, pictureLimits());
            requestCacheDict[url] = req;
        }
        co_await req;
        // Several callers may wait on one request. After a failure, the first to resume may start
        // a new download from its callback; comparing the requests keeps the next one from erasing
        // that newer entry.
        if (auto it = requestCacheDict.find(url); it != requestCacheDict.end() && it->second == req)
            requestCacheDict.erase(it);
        // Another waiter may have stored the texture already, so it is not decoded twice.
        if (!textureCacheDict.contains(url)) {
            if (!req->succeeded()) {
                Log::debug(url + " : " + req->error());
            } else if (auto tex = PngTexture::decode(req->body(), url)) {
                textureCacheDict[url] = std::move(tex);
            }
        }
    }
    if (callback) {
        auto it = textureCacheDict.find(url);
        callback(usedCache, it != textureCacheDict.end() ? it->second : nullptr);
    }
}

std::shared_ptr<Sprite> WebTextureCache::cachedSprite(const std::string& url) const {
    auto it = textureCacheDict.find(url);
    if (it == textureCacheDict.end() || !it->second) return nullptr;
    return Sprite::fromTexture(it->second, {0.5f, 0.5f});
}

void WebTextureCache::GetSprite(const std::string& url, SpriteCallback callback) {
    // The texture is in the table before the callback runs, so the arguments are ignored and the
    // sprite is made from there.
    startRoutine(CGetTexture(url, [this, url, callback = std::move(callback)](bool, auto) {
        if (callback) callback(cachedSprite(url));
    }));
}

}  // namespace lw::app
