#pragma once
// Draws the scene through SDL2's renderer: in a window (accelerated, falling back to software),
// or headless into an offscreen surface with the software renderer, only when a frame is
// captured (screenshot, capture()). It is an engine system: `Renderer::get()`.
//
// Running the program:
//   lw::Engine engine;
//   auto& renderer = lw::Renderer::get();
//   renderer.openWindow({.fullscreen = wantFullscreen});   // leave closed to run headless
//   while (!renderer.shouldQuit()) engine.frame(secondsSinceLastFrame);
//   renderer.screenshot("shot.png");                       // windowed or headless
// Windowed, SDL events are polled in frame step 1 and fed to Input (pointer, Back, quit).
// Scripts that want the frame as it is after every update use requestScreenshot(path).
//
// Drawing from a component: derive from Renderable and override draw(); it is called once per
// drawn frame in draw order (sorting layer, sorting order, hierarchy order). Inside it, submit
// textured quads with a world transform:
//   void draw(lw::Renderer& r, const lw::DrawContext& ctx) override {
//       lw::Affine2 world = lw::Affine2::fromMat4(transform().localToWorld()) * regionOffset;
//       r.drawSprite(*sprite, world, {1, 1, 1, alpha * ctx.groupAlpha});
//   }
// World units are design units; a sprite's local size is its pixels / pixels per unit, so a
// transform scale of 100 shows one picture pixel per design unit.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/render/Affine2.h"
#include "engine/render/Camera.h"
#include "engine/render/DesignSize.h"
#include "engine/render/Renderable.h"
#include "engine/render/Texture.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace lw {

class Sprite;
class Material;
class GameObject;
class SdlInputSource;

class Renderer : public EngineSystem {
public:
    /// The logical screen (engine/render/DesignSize.h).
    static constexpr int kDesignWidth = lw::kDesignWidth;
    static constexpr int kDesignHeight = lw::kDesignHeight;
    static constexpr Vec2 designSize() { return kDesignSize; }

    struct WindowOptions {
        std::string title = "Little Wheels";
        /// The window's icon, a PNG or SVG file; none when empty or unreadable (with a warning).
        std::string icon = {};
        bool fullscreen = false;
        /// The starting size in window pixels; 0 means the design size scaled to fit the display.
        int width = 0;
        int height = 0;
        bool vsync = true;
    };
    /// The smallest window the person can make: half the design size, still big enough to tap.
    static constexpr int kMinWindowWidth = kDesignWidth / 2;
    static constexpr int kMinWindowHeight = kDesignHeight / 2;

    Renderer();
    ~Renderer() override;

    /// The renderer of the running engine (created on first use).
    static Renderer& get();
    /// The renderer of the running engine, or null when there is none yet.
    static Renderer* findCurrent();
    /// Pixels per nominal picture pixel at which SVG sprites are rasterised.
    static float assetDensity();
    /// Starts decoding the pictures that the sprites and images under `root` show, as if `root`
    /// were active (and those under its inactive descendants too when `inactiveToo`), so that
    /// they are ready, or nearly, when shown: pictures that decode when wanted
    /// (Texture::prepare) are wanted now. Descendants for which `leaveOut` is true are passed
    /// over with everything under them.
    static void preparePictures(GameObject& root, bool inactiveToo = false,
                                const std::function<bool(const GameObject&)>& leaveOut = {});

    /// Opens the window; false (and a log line) when SDL cannot.
    bool openWindow(const WindowOptions& options);
    bool windowed() const { return _window != nullptr; }
    /// The offscreen size used headless (default 1024 x 614).
    void setHeadlessSize(int width, int height);
    /// The screen (drawable) size in pixels.
    Vec2 screenSize() const { return {static_cast<float>(_screenW), static_cast<float>(_screenH)}; }
    /// True once the window was asked to close.
    bool shouldQuit() const;

    /// Draws the current state and writes it as PNG (creating folders). False on failure.
    bool screenshot(const std::string& path);
    /// Takes a screenshot at this frame's render step (after every update), windowed or
    /// headless; called outside a frame, at the next one. Failures are logged.
    void requestScreenshot(std::string path) { _pendingShots.push_back(std::move(path)); }
    /// Screenshots asked for and not yet taken.
    size_t pendingScreenshots() const { return _pendingShots.size(); }
    /// Draws the current state and copies it into `out` (rows top to bottom, RGBA).
    bool capture(std::vector<Pixel>& out, int& width, int& height);

    // ---- Submitting quads (inside Renderable::draw) ----------------------------------------
    /// Draws `sprite` with `world` mapping its local units (pivot at the origin) to world units.
    void drawSprite(const Sprite& sprite, const Affine2& world, Color color,
                    const Material* material = nullptr);
    /// Draws the region `src` (nominal texture pixels, origin bottom left) of `texture` (null:
    /// a solid colour) over `local` (units), placed by `world`.
    void drawTexture(Texture* texture, Rect src, Rect local, const Affine2& world, Color color,
                     const Material* material = nullptr);
    /// The general form: four world corners (bottom left, bottom right, top right, top left) and
    /// their texture coordinates (0..1, origin bottom left).
    void drawQuad(Texture* texture, const Vec2 world[4], const Vec2 uv[4], Color color,
                  const Material* material = nullptr);

    /// The longest texture side the renderer takes, in pixels (0: no limit known).
    int maxTextureSize() const;
    /// Lowers that limit to `pixels` (0: the renderer's own), as a small device would have it.
    void limitTextureSize(int pixels) { _textureLimit = pixels; }

    /// The view used by the frame being drawn (or the main camera's).
    const View& view() const { return _view; }

    struct Stats {
        int renderables = 0;  // collected this frame
        int quads = 0;        // submitted to SDL
        int culled = 0;       // off screen
    };
    const Stats& stats() const { return _stats; }

    /// Draws one frame into the current target (the window, or the offscreen surface). Tests and
    /// benchmarks call it directly; frames do it in step 10 when windowed.
    bool drawFrame();

    void render() override;

    /// The renderables of the last drawn frame, in draw order.
    void drawOrder(std::vector<Renderable*>& out) const;

private:
    struct Item {
        uint64_t key;
        uint32_t seq;
        float groupAlpha;
        Renderable* renderable;
        Canvas* canvas;
    };
    struct Mask {
        int stencil;
        float x0, y0, x1, y1;  // screen pixels
    };

    bool ensureOffscreen();
    void readTextureMax();
    void updateScreenSize();
    void collectAll();
    void collect(GameObject* o, DrawContext ctx, uint32_t canvasIndex, uint32_t canvasSort);
    void submit(Texture* texture, const Vec2 screen[4], const Vec2 uv[4], Color color,
                const Material* material, const Rect* blitSrc);

    struct QuarterTurn {
        bool active = false;
        float angle = 0;
        Rect dst;
        bool mirrored = false;
    };
    QuarterTurn _quarterTurn;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _sdl = nullptr;
    SDL_Surface* _offscreen = nullptr;
    std::unique_ptr<SdlInputSource> _input;
    bool _videoInit = false;
    int _screenW = kDesignWidth, _screenH = kDesignHeight;
    float _density = 1;
    int _textureLimit = 0;
    int _sdlTextureMax = 0;
    View _view;
    Affine2 _toScreen;
    Color _clear = Color::black();
    // The design area on screen when the camera letterboxes, and whether the world is clipped now.
    Rect _letterbox;
    bool _hasLetterbox = false;
    bool _clipped = false;
    std::vector<std::string> _pendingShots;
    double _lastIdleSweep = 0;  // unscaled time of the last Texture::releaseIdle
    int _drawsSinceSweep = 0;   // frames drawn since then
    void markShown(GameObject& o);
    std::vector<Item> _items;
    std::vector<Mask> _masks;
    uint32_t _counter = 0;
    Stats _stats;
};

}  // namespace lw
