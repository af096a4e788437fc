/*
 * Draws frames with SDL into a window or, without one, into an offscreen surface. drawFrame()
 * takes the camera's view, collects the active renderables of both scenes, sorts them, gathers the
 * masks and lets each item draw itself. Those draws return through drawTexture() or drawQuad() to
 * submit(), which culls, fetches the texture and emits quads. They rely on the transform, masks
 * and clip state that drawFrame() has set up, so they belong inside a frame. render() adds the
 * sweep of idle pictures and the pending screenshots.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInputSource.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/ui/Canvas.h"
#include "engine/render/ui/CanvasGroup.h"
#include "engine/render/ui/Image.h"
#include "engine/resources/AssetLoader.h"

namespace lw {

namespace {

// Kept outside the class so that assetDensity() can answer without a renderer at hand;
// updateScreenSize() keeps it equal to _density.
float g_assetDensity = 1;
// Densities are rounded to quarter steps so that resizing re-rasterises pictures rarely.
constexpr float kDensityStep = 0.25f;
constexpr float kMinDensity = 0.5f;
constexpr float kMaxDensity = 4.0f;
// The window starts at most this share of the display's usable area.
constexpr float kWindowFitShare = 0.9f;
constexpr int kItemReserve = 4096;
constexpr int kMaskReserve = 16;
constexpr int kSortBias = 32768;

uint32_t packSort(int layer, int order) {
    auto clamp16 = [](int v) {
        // Moves the signed range to 0..65535 so that unsigned comparison keeps the order: layer 0
        // with order -1 packs to 0x80007fff, just below 0x80008000 for order 0. Values outside 16
        // bits are clamped and may tie.
        return static_cast<uint32_t>(std::clamp(v, -kSortBias, kSortBias - 1) + kSortBias);
    };
    return clamp16(layer) << 16 | clamp16(order);
}

SDL_Rect sdlRect(const Rect& r) {
    // The casts drop fractions, which does not matter for the letterbox, as drawFrame() has
    // already rounded its edges.
    return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w),
            static_cast<int>(r.h)};
}

// How often pictures not drawn for a while give their pixels back.
constexpr double kIdleSweepSeconds = 1;

uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Renderer::Renderer() {
    // Input must outlive the renderer: the window feeds it.
    if (Engine* e = Engine::currentOrNull()) e->system<Input>();
    // The lambda captures no renderer, so the handler holds no dangling pointer if it is called
    // after this one is gone.
    SceneManager::setPreloadCopyHandler([](GameObject& copy) { preparePictures(copy); });
    _items.reserve(kItemReserve);
    _masks.reserve(kMaskReserve);
    // Drops the density left by an earlier renderer, until the first updateScreenSize().
    g_assetDensity = 1;
}

Renderer::~Renderer() {
    if (_input) {
        if (Engine* e = Engine::currentOrNull()) {
            // The source has to leave Input before _input is freed. Engine and Input are looked up
            // because either may be gone by now.
            if (Input* in = e->findSystem<Input>()) in->removeSource(_input.get());
        }
    }
    if (_sdl) {
        // Textures belong to the SDL renderer and die with it, so they are released first. The
        // renderer in turn goes before the surface or window it draws on.
        Texture::releaseAllFor(_sdl);
        SDL_DestroyRenderer(_sdl);
    }
    if (_offscreen) SDL_FreeSurface(_offscreen);
    if (_window) SDL_DestroyWindow(_window);
    if (_videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Renderer& Renderer::get() {
    return Engine::current().system<Renderer>();
}

Renderer* Renderer::findCurrent() {
    Engine* e = Engine::currentOrNull();
    return e ? e->findSystem<Renderer>() : nullptr;
}

float Renderer::assetDensity() {
    return g_assetDensity;
}

namespace {

/// Calls `fn` with each picture the sprite renderers and images of `o` itself show (the enabled
/// ones only when `enabledOnly`).
template <class F>
void forEachPicture(GameObject& o, bool enabledOnly, F&& fn) {
    auto of = [&](const std::shared_ptr<Sprite>& sprite) {
        if (sprite && sprite->texture()) fn(*sprite->texture());
    };
    for (const auto& c : o.components()) {
        if (enabledOnly && !c->enabled()) continue;
        if (const auto* s = dynamic_cast<const SpriteRenderer*>(c.get())) of(s->sprite);
        // An image may hold a sprite and a plain texture at once, in which case fn is called for
        // both.
        if (const auto* i = dynamic_cast<const Image*>(c.get())) {
            of(i->sprite);
            if (i->texture) fn(*i->texture);
        }
    }
}

}  // namespace

void Renderer::markShown(GameObject& o) {
    // An inactive object hides all that lies below it, so the walk ends here.
    if (!o.activeInHierarchy() || o.isDestroying()) return;
    forEachPicture(o, true, [](Texture& t) { t.markShown(); });
    for (size_t k = 0; k < o.childCount(); ++k)
        markShown(*o.child(k));
}

void Renderer::preparePictures(GameObject& root, bool inactiveToo,
                               const std::function<bool(const GameObject&)>& leaveOut) {
    // Passing false includes disabled components, whose pictures are then ready if they are
    // switched on later.
    forEachPicture(root, false, [](Texture& t) { t.prepare(); });
    for (size_t k = 0; k < root.childCount(); ++k) {
        GameObject* child = root.child(k);
        if (leaveOut && leaveOut(*child)) continue;
        // These tests apply to children; the root given by the caller is prepared even if
        // inactive. activeSelf() is asked because under an inactive root activeInHierarchy() would
        // rule out each child.
        if (inactiveToo || child->activeSelf()) preparePictures(*child, inactiveToo, leaveOut);
    }
}

bool Renderer::openWindow(const WindowOptions& options) {
    if (_window) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::error(std::string("cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    _videoInit = true;
    int w = options.width, h = options.height;
    // Without a requested size the design size is scaled down to fit the display. A usable area of
    // 1024 x 600 gives factors 0.9 and about 0.879, so the window becomes 901 x 540; a large
    // display stays at factor 1.
    if (w <= 0 || h <= 0) {
        SDL_Rect usable{0, 0, kDesignWidth, kDesignHeight};
        float scale = 1;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            scale = std::min({1.0f, kWindowFitShare * usable.w / kDesignWidth,
                              kWindowFitShare * usable.h / kDesignHeight});
        }
        w = static_cast<int>(std::lround(kDesignWidth * scale));
        h = static_cast<int>(std::lround(kDesignHeight * scale));
    }
    // The software renderer draws into the window's own surface: without this SDL would first
    // start OpenGL to offer a texture in its place, which costs a tenth of a second and ~90 MB.
    if (const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        driver && SDL_strcasecmp(driver, "software") == 0) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!_window) {
        Log::error(std::string("cannot open the window: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(_window, kMinWindowWidth, kMinWindowHeight);
    if (!options.icon.empty()) {
        if (SDL_Surface* icon = IMG_Load(options.icon.c_str())) {
            SDL_SetWindowIcon(_window, icon);
            SDL_FreeSurface(icon);
        } else {
            Log::warning("no window icon: cannot read " + options.icon + " (" + IMG_GetError() +
                         ")");
        }
    }
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    _sdl = SDL_CreateRenderer(_window, -1, rflags);
    if (!_sdl) {
        Log::warning(std::string("no accelerated renderer, using software: ") + SDL_GetError());
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        _sdl = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!_sdl) {
        Log::error(std::string("cannot create a renderer: ") + SDL_GetError());
        SDL_DestroyWindow(_window);
        // A null _window is how the other methods know to draw offscreen, and it lets a later call
        // try again instead of returning true at the top.
        _window = nullptr;
        return false;
    }
    SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_BLEND);
    readTextureMax();
    if (_offscreen) {
        SDL_FreeSurface(_offscreen);
        _offscreen = nullptr;
    }
    // Created before updateScreenSize() is called, because that also refreshes the source's scale.
    _input = std::make_unique<SdlInputSource>(_window);
    Input::get().addSource(_input.get());
    updateScreenSize();
    return true;
}

void Renderer::setHeadlessSize(int width, int height) {
    if (_window || width <= 0 || height <= 0) return;
    _screenW = width;
    _screenH = height;
    // The offscreen surface cannot be resized, so it is dropped together with its renderer and
    // textures, and ensureOffscreen() makes a new pair for the next frame.
    if (_offscreen && (_offscreen->w != width || _offscreen->h != height)) {
        Texture::releaseAllFor(_sdl);
        SDL_DestroyRenderer(_sdl);
        _sdl = nullptr;
        SDL_FreeSurface(_offscreen);
        _offscreen = nullptr;
    }
    updateScreenSize();
}

void Renderer::updateScreenSize() {
    if (_window && _sdl) {
        int w = 0, h = 0;
        // The output size is in pixels, which on a high density display can be more than the
        // window's size in screen coordinates.
        if (SDL_GetRendererOutputSize(_sdl, &w, &h) == 0 && w > 0 && h > 0) {
            _screenW = w;
            _screenH = h;
        }
        if (_input) _input->updateScale();
    }
    float d = static_cast<float>(_screenH) / kDesignHeight;
    // Rounds up to a quarter step: a height of 700 gives 1.14 and so 1.25. The small subtraction
    // keeps a height that sits on a step, apart from float error, from moving up to the next one.
    d = std::clamp(std::ceil(d / kDensityStep - 1e-3f) * kDensityStep, kMinDensity, kMaxDensity);
    _density = d;
    g_assetDensity = d;
}

bool Renderer::shouldQuit() const {
    Engine* e = Engine::currentOrNull();
    Input* in = e ? e->findSystem<Input>() : nullptr;
    return in && in->quitRequested();
}

bool Renderer::ensureOffscreen() {
    // With a window, openWindow() has already made the renderer, so nothing is created here.
    if (_window) return _sdl != nullptr;
    if (_sdl) return true;
    _offscreen = SDL_CreateRGBSurfaceWithFormat(0, _screenW, _screenH, 32, SDL_PIXELFORMAT_RGBA32);
    if (!_offscreen) {
        Log::error(std::string("cannot create the offscreen surface: ") + SDL_GetError());
        return false;
    }
    _sdl = SDL_CreateSoftwareRenderer(_offscreen);
    if (!_sdl) {
        Log::error(std::string("cannot create the software renderer: ") + SDL_GetError());
        SDL_FreeSurface(_offscreen);
        _offscreen = nullptr;
        return false;
    }
    SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_BLEND);
    readTextureMax();
    return true;
}

void Renderer::readTextureMax() {
    SDL_RendererInfo info{};
    // Zero means that no limit is known; maxTextureSize() then goes by _textureLimit alone, and
    // returns 0 when that is not set either.
    _sdlTextureMax = SDL_GetRendererInfo(_sdl, &info) == 0
                         ? std::min(info.max_texture_width, info.max_texture_height)
                         : 0;
}

int Renderer::maxTextureSize() const {
    if (_textureLimit > 0 && _sdlTextureMax > 0) return std::min(_textureLimit, _sdlTextureMax);
    return _textureLimit > 0 ? _textureLimit : _sdlTextureMax;
}

void Renderer::render() {
    if (Engine* e = Engine::currentOrNull()) {
        const double now = e->time().unscaledTime;
        Texture::setClock(now);
        // The second test covers a clock that has gone back, which would otherwise hold off the
        // sweep until the old time was reached again.
        if (now - _lastIdleSweep >= kIdleSweepSeconds || now < _lastIdleSweep) {
            // Frames drawn mark what they show and what lies within a screen of it (submit()).
            // When none was drawn since the last sweep (headless, between screenshots), what
            // active renderers show counts as shown wherever it is.
            if (_drawsSinceSweep == 0) {
                for (Scene* sc : {&e->scenes().activeScene(), &e->scenes().persistentScene()}) {
                    for (size_t i = 0; i < sc->rootCount(); ++i)
                        markShown(*sc->root(i));
                }
            }
            _drawsSinceSweep = 0;
            // Comes after the marking above, or pictures still in use could count as idle.
            Texture::releaseIdle();
            _lastIdleSweep = now;
        }
    }
    if (!_pendingShots.empty()) {
        std::vector<std::string> shots;
        // The list is taken over before drawing, so a request added meanwhile waits for the next
        // render() and does not disturb the loop.
        shots.swap(_pendingShots);
        for (const std::string& path : shots)
            screenshot(path);
    }
    if (!_window) return;
    drawFrame();
    SDL_RenderPresent(_sdl);
}

bool Renderer::drawFrame() {
    // The size is refreshed before the view is built, so a resized window is drawn correctly in
    // the same frame.
    if (_window) updateScreenSize();
    if (!ensureOffscreen()) return false;
    ++_drawsSinceSweep;
    _stats = {};
    Camera* cam = Camera::main();
    _view = Camera::currentView();
    _clear = cam ? cam->backgroundColor : Color::black();
    _toScreen = _view.toScreen();
    _letterbox = {};
    _hasLetterbox = false;
    if (cam && cam->letterbox) {
        Rect d = _view.designRect();
        Vec2 a = _toScreen.apply(d.min()), b = _toScreen.apply(d.max());
        // The transform flips y, so the rectangle's minimum corner lands at the bottom of the
        // screen; taking min and max per axis sorts that out. Edges are rounded before they are
        // subtracted, which leaves a box of whole pixels.
        const int x0 = static_cast<int>(std::lround(std::min(a.x, b.x)));
        const int y0 = static_cast<int>(std::lround(std::min(a.y, b.y)));
        const int x1 = static_cast<int>(std::lround(std::max(a.x, b.x)));
        const int y1 = static_cast<int>(std::lround(std::max(a.y, b.y)));
        _letterbox = {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                      static_cast<float>(y1 - y0)};
        _hasLetterbox = true;
    }

    SDL_RenderSetClipRect(_sdl, nullptr);
    SDL_SetRenderDrawColor(_sdl, toByte(_clear.r), toByte(_clear.g), toByte(_clear.b),
                           toByte(_clear.a));
    SDL_RenderClear(_sdl);

    collectAll();
    // seq settles equal keys by order of collection. std::sort is not stable, so without it the
    // items of one canvas, which share a key, could change places.
    std::sort(_items.begin(), _items.end(), [](const Item& a, const Item& b) {
        return a.key != b.key ? a.key < b.key : a.seq < b.seq;
    });
    _stats.renderables = static_cast<int>(_items.size());

    // Masks are gathered before the first draw, so a mask also works for sprites that sort ahead
    // of it.
    _masks.clear();
    for (const Item& it : _items) {
        int stencil = 0;
        Rect r;
        if (!it.renderable->maskRect(stencil, r)) continue;
        Vec2 a = _toScreen.apply(r.min()), b = _toScreen.apply(r.max());
        _masks.push_back({stencil, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                          std::max(a.y, b.y)});
    }

    _clipped = false;
    for (const Item& it : _items) {
        // The world keeps inside a letterboxed design area; canvases cover the whole screen.
        const bool clip = _hasLetterbox && !it.canvas;
        // The clip is switched just where neighbouring items differ, so SDL's clip and _clipped
        // have to stay in step; submit() restores it after masking for that reason.
        if (clip != _clipped) {
            _clipped = clip;
            const SDL_Rect box = sdlRect(_letterbox);
            SDL_RenderSetClipRect(_sdl, clip ? &box : nullptr);
        }
        DrawContext ctx{it.groupAlpha, it.canvas};
        it.renderable->draw(*this, ctx);
    }
    if (_clipped) SDL_RenderSetClipRect(_sdl, nullptr);
    _clipped = false;
    return true;
}

void Renderer::collectAll() {
    _items.clear();
    _counter = 0;
    Engine* e = Engine::currentOrNull();
    if (!e) return;
    for (Scene* s : {&e->scenes().activeScene(), &e->scenes().persistentScene()}) {
        for (size_t i = 0; i < s->rootCount(); ++i)
            collect(s->root(i), DrawContext{}, 0, 0);
    }
}

void Renderer::collect(GameObject* o, DrawContext ctx, uint32_t canvasIndex, uint32_t canvasSort) {
    if (!o->activeInHierarchy() || o->isDestroying()) return;
    // Numbers objects depth first, so a parent gets a lower index than its children. Skipped
    // objects use up no number.
    uint32_t index = _counter++;
    const auto& comps = o->components();
    bool hasRenderable = false;
    // Canvases and groups on an object apply to that object's own renderables too.
    for (const auto& up : comps) {
        auto* n = dynamic_cast<RenderNode*>(up.get());
        if (!n || !n->enabled() || n->isDestroying()) continue;
        switch (n->renderKind()) {
            case RenderNode::Kind::Canvas: {
                auto* c = static_cast<Canvas*>(n);
                // Fitted before the children are visited and before masks and draws ask for
                // positions.
                c->fit();
                ctx.canvas = c;
                canvasIndex = index;
                // A nested canvas replaces the outer one's sort value and index entirely, so its
                // content is placed by its own layer and order.
                canvasSort = packSort(c->sortingLayer, c->sortingOrder);
                break;
            }
            case RenderNode::Kind::Group:
                ctx.groupAlpha *= static_cast<CanvasGroup*>(n)->alpha();
                break;
            case RenderNode::Kind::Renderable:
                hasRenderable = true;
                break;
        }
    }
    // A second pass is needed because a canvas or group may come later in the component list than
    // the renderable it affects.
    if (hasRenderable) {
        for (const auto& up : comps) {
            auto* n = dynamic_cast<RenderNode*>(up.get());
            if (!n || n->renderKind() != RenderNode::Kind::Renderable || !n->enabled() ||
                n->isDestroying())
                continue;
            auto* r = static_cast<Renderable*>(n);
            // The upper half holds layer and order, the lower half the hierarchy index. Under a
            // canvas both halves come from the canvas, so its content stays together and a
            // renderable's own layer and order have no effect there.
            uint64_t key =
                ctx.canvas
                    ? (static_cast<uint64_t>(canvasSort) << 32 | canvasIndex)
                    : (static_cast<uint64_t>(packSort(r->sortingLayer, r->sortingOrder)) << 32 |
                       index);
            _items.push_back(
                {key, static_cast<uint32_t>(_items.size()), ctx.groupAlpha, r, ctx.canvas});
        }
    }
    for (size_t i = 0; i < o->childCount(); ++i)
        collect(o->child(i), ctx, canvasIndex, canvasSort);
}

void Renderer::drawOrder(std::vector<Renderable*>& out) const {
    // Reports the items of the last collected frame as raw pointers, which are valid while those
    // components still exist.
    out.clear();
    for (const Item& it : _items)
        out.push_back(it.renderable);
}

void Renderer::drawSprite(const Sprite& sprite, const Affine2& world, Color color,
                          const Material* material) {
    drawTexture(sprite.texture().get(), sprite.rect(), sprite.localBounds(), world, color,
                material);
}

void Renderer::drawTexture(Texture* texture, Rect src, Rect local, const Affine2& world,
                           Color color, const Material* material) {
    // The right-hand factor applies first: local to world, then world to screen.
    Affine2 m = _toScreen * world;
    // The corners run from the local minimum through maximum x to the maximum and back. The uv
    // values, the triangle indices and the flip tests in submit() depend on this order.
    Vec2 screen[4] = {m.apply({local.x, local.y}), m.apply({local.xMax(), local.y}),
                      m.apply({local.xMax(), local.yMax()}), m.apply({local.x, local.yMax()})};
    Vec2 uv[4];
    if (texture && texture->width() > 0 && texture->height() > 0) {
        float iw = 1.0f / static_cast<float>(texture->width()),
              ih = 1.0f / static_cast<float>(texture->height());
        float u0 = src.x * iw, u1 = src.xMax() * iw, v0 = src.y * ih, v1 = src.yMax() * ih;
        uv[0] = {u0, v0};
        uv[1] = {u1, v0};
        uv[2] = {u1, v1};
        uv[3] = {u0, v1};
    }
    // Unrotated, unskewed quads take SDL's blit path, much faster in software.
    // SDL's software path also mistakes quarter-turned quads for plain rectangles, so those are
    // blitted with an explicit rotation.
    constexpr float kAxisEpsilon = 1e-4f;
    // The tolerance grows with the largest factor, so large and small quads are judged alike: at a
    // scale of 100, an off-axis term below 0.01 counts as zero.
    float eps =
        kAxisEpsilon * std::max({std::abs(m.a), std::abs(m.b), std::abs(m.c), std::abs(m.d)});
    bool axisAligned = std::abs(m.b) < eps && std::abs(m.c) < eps;
    bool quarter = !axisAligned && std::abs(m.a) < eps && std::abs(m.d) < eps;
    if (quarter && texture) {
        Vec2 mid = m.apply(local.center());
        // In a quarter turn the local width runs along screen y through b and the height along
        // screen x through c. The box keeps its unturned size around the same centre, because SDL
        // turns it about its middle. Since the view flips y, a positive determinant means that the
        // quad is mirrored.
        float w = std::abs(m.b) * local.w, h = std::abs(m.c) * local.h;
        _quarterTurn = {true,
                        m.b > 0 ? 90.0f : -90.0f,
                        {mid.x - w * 0.5f, mid.y - h * 0.5f, w, h},
                        m.determinant() > 0};
    }
    // A source rectangle selects the blit path in submit(); null selects triangles.
    submit(texture, screen, uv, color, material, axisAligned || quarter ? &src : nullptr);
    // Cleared at once, or the next submit() would apply this turn to another quad.
    _quarterTurn.active = false;
}

void Renderer::drawQuad(Texture* texture, const Vec2 world[4], const Vec2 uv[4], Color color,
                        const Material* material) {
    Vec2 screen[4];
    for (int i = 0; i < 4; ++i)
        screen[i] = _toScreen.apply(world[i]);
    submit(texture, screen, uv, color, material, nullptr);
}

void Renderer::submit(Texture* texture, const Vec2 screen[4], const Vec2 uv[4], Color color,
                      const Material* material, const Rect* blitSrc) {
    if (!_sdl) return;
    if (material && material->mode() == Material::Mode::StencilMask) return;
    float x0 = screen[0].x, x1 = x0, y0 = screen[0].y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, screen[i].x);
        x1 = std::max(x1, screen[i].x);
        y0 = std::min(y0, screen[i].y);
        y1 = std::max(y1, screen[i].y);
    }
    const auto sw = static_cast<float>(_screenW), sh = static_cast<float>(_screenH);
    // The kept area reaches one screen beyond each edge: at a width of 800 it spans x from -800 to
    // 1600.
    if (texture && x1 > -sw && y1 > -sh && x0 < 2 * sw && y0 < 2 * sh) {
        // On screen or within a screen of it (it may scroll or fade in): kept, and a picture that
        // gave its pixels back decodes again on the loader before it comes into view.
        if (texture->onDemand() && texture->decoding()) texture->prepare();
        texture->markShown();
    } else if (texture) {
        // Far off: what was prepared for this has been looked at, so it keeps its pixels only for
        // the idle time from then, not for the wait of a picture still to be shown.
        texture->markPassedBy();
    }
    // Placed after the marking, so a picture that is fully faded out still counts as shown.
    // Invisible quads are not counted as culled.
    if (color.a <= 0) return;
    if (x1 <= 0 || y1 <= 0 || x0 >= sw || y0 >= sh) {
        ++_stats.culled;
        return;
    }
    SDL_Texture* gpu = nullptr;
    if (texture) {
        // A window does not wait for a big picture asked for ahead and not decoded yet (a step's
        // background swapped while the blind covers it): it shows from the frame it is ready.
        // Headless runs always take it, so what they draw never depends on threads.
        if (texture->decodingAhead() && !AssetLoader::deterministic()) {
            ++_stats.culled;
            return;
        }
        // Asked for after the culling tests, so quads outside the screen do not cause an upload.
        gpu = texture->gpu(_sdl, _density, maxTextureSize());
        if (!gpu) return;
    }
    SDL_Color c{toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = {screen[i].x, screen[i].y};
        v[i].color = c;
        // SDL's texture rows run top to bottom.
        v[i].tex_coord = texture ? SDL_FPoint{uv[i].x, 1.0f - uv[i].y} : SDL_FPoint{0, 0};
    }
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
    SDL_Rect srcPx{0, 0, 0, 0};
    int flip = SDL_FLIP_NONE;
    if (blitSrc) {
        if (gpu) {
            // The source rectangle counts y from the bottom in texture units, while SDL counts
            // pixels from the top. In a texture 100 high, a rectangle with y 10 and height 20
            // starts 70 below the top, which is pixel 140 at density 2.
            float k = texture->gpuDensity();
            float top = static_cast<float>(texture->height()) - blitSrc->yMax();
            srcPx = {static_cast<int>(std::lround(blitSrc->x * k)),
                     static_cast<int>(std::lround(top * k)),
                     static_cast<int>(std::lround(blitSrc->w * k)),
                     static_cast<int>(std::lround(blitSrc->h * k))};
            // SDL keeps these factors on the texture, so they are set for each blit; otherwise the
            // previous sprite's tint would remain.
            SDL_SetTextureColorMod(gpu, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(gpu, c.a);
        }
        if (_quarterTurn.active) {
            dst = {_quarterTurn.dst.x, _quarterTurn.dst.y, _quarterTurn.dst.w, _quarterTurn.dst.h};
            if (_quarterTurn.mirrored) flip |= SDL_FLIP_VERTICAL;
        } else {
            // In an unmirrored quad, corner 1 lies to the right of corner 0 and corner 3 above it,
            // at a smaller y. The reverse on either axis means that the picture is flipped along
            // it.
            if (screen[1].x < screen[0].x) flip |= SDL_FLIP_HORIZONTAL;
            if (screen[3].y > screen[0].y) flip |= SDL_FLIP_VERTICAL;
        }
    }
    const double angle = _quarterTurn.active ? _quarterTurn.angle : 0;
    auto emit = [&] {
        ++_stats.quads;
        if (!blitSrc) {
            // The triangle path takes its colour from the vertices and handles rotated or skewed
            // quads.
            SDL_RenderGeometry(_sdl, gpu, v, 4, kIndices, 6);
        } else if (gpu) {
            // With a null centre SDL turns the picture about the middle of dst, which is what the
            // box from drawTexture() expects.
            SDL_RenderCopyExF(_sdl, gpu, &srcPx, &dst, angle, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        } else {
            SDL_SetRenderDrawColor(_sdl, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(_sdl, &dst);
        }
    };
    if (material && material->mode() == Material::Mode::DrawInsideMask) {
        // The quad is emitted once for each mask of its id that it overlaps, and not at all when
        // none matches.
        for (const Mask& mk : _masks) {
            if (mk.stencil != material->stencil()) continue;
            float cx0 = std::max(mk.x0, x0), cy0 = std::max(mk.y0, y0);
            float cx1 = std::min(mk.x1, x1), cy1 = std::min(mk.y1, y1);
            if (cx1 <= cx0 || cy1 <= cy0) continue;
            // The overlap computed above decides just whether to draw; the clip is the whole mask,
            // rounded to pixels.
            SDL_Rect clip{static_cast<int>(std::lround(mk.x0)),
                          static_cast<int>(std::lround(mk.y0)),
                          static_cast<int>(std::lround(mk.x1 - mk.x0)),
                          static_cast<int>(std::lround(mk.y1 - mk.y0))};
            const SDL_Rect box = sdlRect(_letterbox);
            // SDL holds a single clip rectangle, so the mask has to be cut to the letterbox here,
            // or masked sprites would show in the bands.
            if (_clipped && !SDL_IntersectRect(&clip, &box, &clip)) continue;
            if (clip.w <= 0 || clip.h <= 0) continue;
            SDL_RenderSetClipRect(_sdl, &clip);
            emit();
        }
        const SDL_Rect box = sdlRect(_letterbox);
        // Puts back the clip that drawFrame() takes to be set. It does not set it again between
        // items of the same kind, so a leftover mask clip would cut the ones that follow.
        SDL_RenderSetClipRect(_sdl, _clipped ? &box : nullptr);
        return;
    }
    emit();
}

bool Renderer::capture(std::vector<Pixel>& out, int& width, int& height) {
    // Draws a fresh frame, because SDL does not promise to keep the back buffer's content after a
    // present.
    if (!drawFrame()) return false;
    width = _screenW;
    height = _screenH;
    out.resize(static_cast<size_t>(width) * height);
    if (SDL_RenderReadPixels(_sdl, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), width * 4) != 0) {
        Log::error(std::string("cannot read the frame: ") + SDL_GetError());
        return false;
    }
    return true;
}

bool Renderer::screenshot(const std::string& path) {
    std::vector<Pixel> pixels;
    int w = 0, h = 0;
    if (!capture(pixels, w, h)) return false;
    // The surface borrows the pixel buffer without copying it, so the vector must live until the
    // surface is freed.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    std::error_code ec;
    std::filesystem::path p(path);
    // The error code is not examined: if the folder cannot be made, saving the PNG fails and is
    // logged below.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Log::error("cannot write screenshot " + path + ": " + IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace lw
