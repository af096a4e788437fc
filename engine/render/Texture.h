#pragma once
// A picture that can be drawn: GPU texture, optionally with its pixels kept on the CPU for
// reading and writing blocks (uploaded once per frame after apply()).
//
// Sizes are in nominal pixels: an SVG's own width and height, a PNG's pixel size. SVG pictures
// that are not readable are rasterised at the screen's pixel density, so the GPU copy may hold
// more pixels than the nominal size; readable textures always hold exactly the nominal size.
// Block coordinates have their origin at the bottom left, y up, rows ordered bottom to top.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace lw {

/// One RGBA pixel, 8 bits per channel, straight (not premultiplied) alpha.
struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Pixel&) const = default;
};

class Texture {
public:
    /// Pictures are rasterised at most this many pixels on their longer side (a 4K screen's
    /// width): a bigger SVG is drawn smaller, with a warning naming its file; a bigger PNG
    /// asset is refused.
    static constexpr int kMaxRasterSide = 4096;

    Texture();
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// A texture from RGBA pixels, `width * height * 4` bytes, rows top to bottom (image order).
    /// When `keepCpuPixels`, blocks can be read and written.
    static std::shared_ptr<Texture> fromPixels(int width, int height, const void* rgba,
                                               bool keepCpuPixels = true);
    /// A blank (transparent) texture.
    static std::shared_ptr<Texture> blank(int width, int height, bool keepCpuPixels = true);
    /// A texture from a PNG or SVG file. SVGs are rasterised at `density` pixels per nominal
    /// pixel unless `keepCpuPixels`. Null with `error` set on failure.
    static std::shared_ptr<Texture> load(const std::filesystem::path& file, bool keepCpuPixels,
                                         float density, std::string& error);
    /// As load(), but only the picture's size is read now: its pixels are decoded (SVGs
    /// rasterised, through the raster cache) by the asset loader's workers and handed over at
    /// the next frame, or when first needed (engine/resources/AssetLoader.h). Null with `error`
    /// set when the file cannot be read or is no picture of a known size.
    static std::shared_ptr<Texture> open(const std::filesystem::path& file, bool keepCpuPixels,
                                         float density, std::string& error);
    /// True while its pixels are still being decoded (or wait to be wanted).
    bool decoding() const { return _job != nullptr; }
    /// True while a picture that decodes when wanted was wanted and is still being decoded on
    /// the loader's workers (not when it waits to be wanted, nor when its pixels are ready).
    bool decodingAhead() const;

    /// Opened pictures at least this large once decoded (bytes) that nobody reads decode only
    /// when wanted: prepare(), or their first draw; and give their pixels back when they have not
    /// been shown for kIdleSeconds, or, prepared and not shown since, for kUnshownSeconds. So a
    /// game holds the big pictures of what it shows, not of every step it has.
    static constexpr size_t kWantedBytes = 512 * 1024;
    static constexpr double kIdleSeconds = 3;
    static constexpr double kUnshownSeconds = 30;
    /// True for a picture that decodes when wanted.
    bool onDemand() const { return _onDemand; }
    /// Starts decoding on the loader's workers now, if it waits to be wanted; its pixels are
    /// then handed over as any opened picture's.
    void prepare();
    /// The renderer's clock (unscaled seconds): a draw or markShown() marks the picture with it.
    static void setClock(double now);
    /// Marks the picture as shown now (drawn, or on an active renderer while nothing is drawn).
    void markShown();
    /// A drawn frame went past it far off screen: a prepare() not followed by a show counts as
    /// shown at the prepare's time, so kIdleSeconds from then apply instead of kUnshownSeconds.
    void markPassedBy() { _shown = true; }
    /// Gives back the pixels of pictures that decode when wanted and were not shown for
    /// kIdleSeconds (kUnshownSeconds after a prepare() not followed by a show); the next want
    /// decodes them again. Returns how many.
    static int releaseIdle();
    /// Decodes an in-memory PNG (or other format SDL_image reads). Null with `error` on failure.
    static std::shared_ptr<Texture> decode(const void* bytes, size_t size, bool keepCpuPixels,
                                           std::string& error);
    /// A copy with its own pixels; readable when `keepCpuPixels`.
    std::shared_ptr<Texture> copy(bool keepCpuPixels = true) const;

    int width() const { return _width; }
    int height() const { return _height; }
    /// True when the pixels are kept on the CPU for reading and writing.
    bool readable() const { return _readable; }
    /// The file the texture came from, empty when it was made at run time.
    const std::filesystem::path& file() const { return _file; }

    /// The pixel at (x, y), origin bottom left; transparent outside or when not readable.
    Pixel getPixel(int x, int y) const;
    void setPixel(int x, int y, Pixel p);
    /// Reads a block (rows bottom to top) into `out`; false when not readable or out of bounds.
    bool readBlock(int x, int y, int w, int h, std::vector<Pixel>& out) const;
    /// Writes a block (rows bottom to top); false when not readable or out of bounds.
    bool writeBlock(int x, int y, int w, int h, const Pixel* pixels);
    /// Fills every pixel with `p`.
    void fill(Pixel p);
    /// Marks the written pixels for upload; the upload happens once, at the next draw.
    void apply() { _dirty = true; }
    /// True while written pixels wait for upload.
    bool pendingUpload() const { return _dirty; }

    /// The GPU texture for `renderer`, uploading or re-rasterising as needed; no side longer
    /// than `maxSide` pixels (0: no limit): a larger SVG is rasterised at the largest density
    /// that fits, a larger picture scaled down, each with one warning. Renderer use only.
    SDL_Texture* gpu(SDL_Renderer* renderer, float density, int maxSide = 0);
    /// The largest density up to `density` at which an SVG of this size fits in `maxSide`.
    float fittingDensity(float density, int maxSide) const;
    /// Actual pixels per nominal pixel of the GPU copy.
    float gpuDensity() const { return _gpuDensity; }
    /// How many times pixels were sent to the GPU.
    int uploads() const { return _uploads; }
    /// Forgets every GPU texture made for `renderer` (it is being destroyed).
    static void releaseAllFor(SDL_Renderer* renderer);
    /// Number of textures alive (for leak checks in tests).
    static size_t liveCount();

private:
    friend class PictureJob;
    /// Takes the decoded pixels now, waiting for them if need be.
    void settle() const;
    void adopt();
    void submitJob();
    bool ensureSurface();
    void releaseGpu();
    void warnTooLarge(int maxSide, const std::string& what);
    static std::shared_ptr<Texture> fromSurface(SDL_Surface* s, bool keep);

    int _width = 0, _height = 0;
    bool _readable = false;
    bool _dirty = false;
    bool _isSvg = false;
    std::filesystem::path _file;
    SDL_Surface* _surface = nullptr;  // RGBA32, top row first
    float _surfaceDensity = 1;
    SDL_Texture* _gpu = nullptr;
    SDL_Renderer* _gpuRenderer = nullptr;
    float _gpuDensity = 1;     // actual pixels per nominal pixel (rounded sizes)
    float _rasterDensity = 1;  // the density the GPU copy was rasterised for
    size_t _registryIndex = 0;
    int _uploads = 0;
    bool _warnedTooLarge = false;
    bool _onDemand = false;
    bool _submitted = false;                 // the job was given to the loader
    bool _shown = false;                     // shown since last prepared
    double _lastUse = 0;                     // the clock when last shown or prepared
    std::shared_ptr<class PictureJob> _job;  // the pixels being decoded
};

}  // namespace lw
