/*
 * Reads and decodes pictures into SDL surfaces, uploads them to GPU textures when they are drawn,
 * and frees pixels that can be read from their file again. open() measures a file and leaves the
 * decoding to a PictureJob, submitted at once or, for a large picture, when it is first wanted.
 * adopt() takes the job's surface over, and settle() makes sure of that before pixels are used.
 * gpu() then picks between the texture it has, an update in place and a rebuild, while
 * releaseIdle() puts unused on-demand pictures back to waiting for a job. The registry and the
 * clock are shared by all textures and have no lock.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/PngDecoder.h"
#include "engine/platform/RegularFile.h"
#include "engine/render/RasterCache.h"
#include "engine/resources/AssetLoader.h"

namespace lw {

namespace {

// Densities within a thousandth of 1 count as the SVG's own size.
constexpr float kDensityEpsilon = 1e-3f;
constexpr size_t kBytesPerPixel = 4;

// The time given to setClock(), stamped into _lastUse and compared with it in releaseIdle(). It
// moves only when setClock() is called.
double g_clock = 0;

// Never destroyed: cached textures are freed by other statics at exit, after this one would be.
std::vector<Texture*>& registry() {
    static auto* r = new std::vector<Texture*>;
    return *r;
}

// Takes ownership of `s`: it comes back as it is or is freed after conversion, so callers keep
// only the result. Null passes through, and a failed conversion also gives null.
SDL_Surface* toRgba(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return c;
}

bool isSvgFile(const std::filesystem::path& f) {
    std::string e = f.extension().string();
    for (char& ch : e)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return e == ".svg";
}

// The nominal size of an SVG as the rasteriser reads it: the root's width and height (in px,
// or in pt, pc, mm, cm, in at 96 dots per inch), else its viewBox; nothing when it has none.
std::optional<std::pair<float, float>> svgNominalSize(std::string_view text) {
    // The root element as the rasteriser finds it: comments skipped, not <svgx> nor <svg:...>.
    size_t at = 0;
    // After a comment `at` stands on its "-->", and the loop's ++at moves past that point before
    // the next search. A longer name such as "<svgx" fails the check on the following character,
    // and the search goes on.
    for (;; ++at) {
        at = text.find('<', at);
        if (at == std::string_view::npos) return std::nullopt;
        if (text.substr(at, 4) == "<!--") {
            at = text.find("-->", at + 4);
            if (at == std::string_view::npos) return std::nullopt;
            continue;
        }
        if (text.substr(at, 4) != "<svg" || at + 4 >= text.size()) continue;
        const char next = text[at + 4];
        if (next == ' ' || next == '\n' || next == '\t' || next == '\r' || next == '>' ||
            next == '/')
            break;
    }
    size_t end = text.find('>', at);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view tag = text.substr(at, end - at);
    // The name must follow white space and be followed by '=', so "width" does not match inside
    // "stroke-width". A value without quotes, or with no closing quote, counts as absent.
    auto attribute = [&tag](std::string_view name) -> std::optional<std::string> {
        for (size_t p = 0; (p = tag.find(name, p)) != std::string_view::npos; p += name.size()) {
            bool starts = p > 0 && (tag[p - 1] == ' ' || tag[p - 1] == '\n' || tag[p - 1] == '\t' ||
                                    tag[p - 1] == '\r');
            size_t q = p + name.size();
            while (q < tag.size() && tag[q] == ' ')
                ++q;
            if (!starts || q >= tag.size() || tag[q] != '=') continue;
            ++q;
            while (q < tag.size() && tag[q] == ' ')
                ++q;
            if (q >= tag.size() || (tag[q] != '"' && tag[q] != '\'')) return std::nullopt;
            size_t close = tag.find(tag[q], q + 1);
            if (close == std::string_view::npos) return std::nullopt;
            return std::string(tag.substr(q + 1, close - q - 1));
        }
        return std::nullopt;
    };
    // Gives pixels, or 0 for a size that cannot be used. "72pt" is 72 * 96 / 72 = 96 and "10mm" is
    // about 37.8, while "100%" has no entry in the table and gives 0, which sends the caller to
    // the viewBox.
    auto length = [](const std::string& v) -> float {
        char* rest = nullptr;
        float n = std::strtof(v.c_str(), &rest);
        std::string unit(rest);
        while (!unit.empty() && unit.back() == ' ')
            unit.pop_back();
        static const std::pair<const char*, float> kUnits[] = {
            {"", 1},    {"px", 1},          {"pt", 96.0f / 72},
            {"pc", 16}, {"mm", 96 / 25.4f}, {"cm", 96 / 2.54f},
            {"in", 96}};
        for (auto& [u, k] : kUnits) {
            if (unit == u) return std::isfinite(n) && n > 0 ? n * k : 0;
        }
        return 0;
    };
    float w = 0, h = 0;
    if (auto v = attribute("width")) w = length(*v);
    if (auto v = attribute("height")) h = length(*v);
    // Fills in only the side that is missing: width="200" with viewBox="0 0 100 50" measures 200 x
    // 50. Commas become spaces because the sscanf format accepts only white space between the
    // numbers.
    if (auto box = attribute("viewBox"); box && (w <= 0 || h <= 0)) {
        float x = 0, y = 0, bw = 0, bh = 0;
        std::string b = *box;
        std::replace(b.begin(), b.end(), ',', ' ');
        if (std::sscanf(b.c_str(), "%f %f %f %f", &x, &y, &bw, &bh) == 4) {
            if (w <= 0) w = bw;
            if (h <= 0) h = bh;
        }
    }
    // Written as a negated test so that NaN, which fails every comparison, is refused too.
    if (!(w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h))) return std::nullopt;
    return std::make_pair(w, h);
}

/// A picture file's bytes and what is known of it before its pixels: read on the main thread.
struct PictureFile {
    std::string bytes;
    bool svg = false;
    float svgW = 0, svgH = 0;  // an SVG's nominal size, unrounded
    int nominalW = 0, nominalH = 0;
};

/// How an SVG is rasterised at `density`: its own size, or a given one (at most kMaxRasterSide
/// on the longer side, `clamped` when that made it smaller than asked).
struct SvgRaster {
    bool ownSize = true;
    int w = 0, h = 0;
    bool clamped = false;
    float wantedW = 0, wantedH = 0;
};

// Scales the unrounded size, then rounds: 100.4 x 50 at density 2 becomes 201 x 100. Over the
// limit, both sides shrink by the same factor, which keeps the proportions, and the size asked for
// is kept for the warning.
SvgRaster svgRaster(const PictureFile& p, float density) {
    SvgRaster r;
    float w = p.svgW * density, h = p.svgH * density;
    r.wantedW = w;
    r.wantedH = h;
    const float longest = std::max(w, h);
    if (longest > static_cast<float>(Texture::kMaxRasterSide)) {
        const float k = static_cast<float>(Texture::kMaxRasterSide) / longest;
        w *= k;
        h *= k;
        r.clamped = true;
    }
    r.ownSize = std::abs(density - 1.0f) <= kDensityEpsilon && !r.clamped;
    // A very thin picture could round to 0 on its short side, so each side has at least one pixel.
    r.w = std::max(1, static_cast<int>(std::lround(w)));
    r.h = std::max(1, static_cast<int>(std::lround(h)));
    return r;
}

/// Main thread: the warning for an SVG rasterised smaller than asked.
void warnClamped(const std::filesystem::path& file, const SvgRaster& r) {
    if (!r.clamped) return;
    Log::warning(file.string() + ": rasterised at " + std::to_string(r.w) + " x " +
                 std::to_string(r.h) + " instead of " +
                 std::to_string(static_cast<long long>(r.wantedW)) + " x " +
                 std::to_string(static_cast<long long>(r.wantedH)) + ", more than a screen shows");
}

// SDL_image counts the users of its PNG reader without a lock: one bitmap decode at a time.
std::mutex& bitmapDecoding() {
    static std::mutex m;
    return m;
}

/// The pixels of `p` as RGBA32; SVGs at `density` times their nominal size, through the raster
/// cache. Runs on any thread: never logs.
SDL_Surface* decodePicture(const PictureFile& p, float density, const std::filesystem::path& file,
                           std::string& error) {
    const SvgRaster r = p.svg ? svgRaster(p, density) : SvgRaster{};
    // Densities that count as the own size share one cache entry under 1; other rasters are kept
    // under the density asked for.
    const float key = r.ownSize ? 1.0f : density;
    if (p.svg) {
        if (SDL_Surface* cached = RasterCache::read(p.bytes, key)) return cached;
    }
    // The stream reads p.bytes in place, so the bytes must stay unchanged until it is closed.
    SDL_RWops* rw = SDL_RWFromConstMem(p.bytes.data(), static_cast<int>(p.bytes.size()));
    if (!rw) {
        error = "cannot open " + file.string() + ": " + SDL_GetError();
        return nullptr;
    }
    SDL_Surface* s = nullptr;
    // Only bitmaps take the lock, so SVGs can be rasterised on several workers at once.
    if (!p.svg) {
        std::lock_guard<std::mutex> lock(bitmapDecoding());
        // The 0 leaves the stream open, because the SDL_RWclose below closes it for all three
        // branches.
        s = IMG_Load_RW(rw, 0);
    } else if (r.ownSize) {
        s = IMG_LoadSVG_RW(rw);
    } else {
        s = IMG_LoadSizedSVG_RW(rw, r.w, r.h);
    }
    SDL_RWclose(rw);
    if (!s) {
        error = "cannot decode " + file.string() + ": " + IMG_GetError();
        return nullptr;
    }
    s = toRgba(s);
    if (!s) {
        error = "cannot convert " + file.string() + ": " + SDL_GetError();
        return nullptr;
    }
    // Stored after the conversion, so what goes into the cache is already RGBA32.
    if (p.svg) RasterCache::write(p.bytes, key, *s);
    return s;
}

/// Reads `file` and measures it: an SVG by its root element, a PNG by its header, another
/// picture by decoding it once. False, with `error`, when it cannot be read or measured, or is
/// a bitmap over kMaxRasterSide on a side.
bool readPicture(const std::filesystem::path& file, PictureFile& p, std::string& error) {
    RegularFile::Contents in = RegularFile::read(file, RegularFile::kMaxPictureBytes);
    if (!in.ok()) {
        error = "cannot open " + file.string() + ": it " + in.problem;
        return false;
    }
    p.bytes = std::move(in.bytes);
    p.svg = isSvgFile(file);
    if (p.svg) {
        // Measured first: the rasteriser leaks what it parsed when it finds no size, and a
        // huge size would be rasterised whole.
        auto size = svgNominalSize(p.bytes);
        if (!size) {
            error = "cannot decode " + file.string() + ": not an SVG with a width and a height";
            return false;
        }
        p.svgW = size->first;
        p.svgH = size->second;
        // The nominal size rounds up, while svgRaster() works from the unrounded one: a width of
        // 10.2 is nominally 11, yet gives 20 pixels at density 2.
        p.nominalW = static_cast<int>(std::ceil(size->first));
        p.nominalH = static_cast<int>(std::ceil(size->second));
        return true;
    }
    auto size = PngDecoder::readSize(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(p.bytes.data()), p.bytes.size()));
    if (size && (size->width > Texture::kMaxRasterSide || size->height > Texture::kMaxRasterSide)) {
        error = "cannot load " + file.string() + ": " + std::to_string(size->width) + " x " +
                std::to_string(size->height) + " is over " +
                std::to_string(Texture::kMaxRasterSide) + " x " +
                std::to_string(Texture::kMaxRasterSide);
        return false;
    }
    // The header is enough here, so damage further on in the file shows only when the pixels are
    // decoded.
    if (size) {
        p.nominalW = static_cast<int>(size->width);
        p.nominalH = static_cast<int>(size->height);
        return true;
    }
    // No size from a PNG header: the picture is decoded just to measure it, and these pixels are
    // dropped. Whoever needs them decodes `p.bytes` again.
    SDL_Surface* s = decodePicture(p, 1.0f, file, error);
    if (!s) return false;
    p.nominalW = s->w;
    p.nominalH = s->h;
    SDL_FreeSurface(s);
    return true;
}

/// Loads `file`; SVGs at `density` times their nominal size. Reports the nominal size.
SDL_Surface* loadSurface(const std::filesystem::path& file, float density, int& nominalW,
                         int& nominalH, std::string& error) {
    PictureFile p;
    if (!readPicture(file, p, error)) return nullptr;
    nominalW = p.nominalW;
    nominalH = p.nominalH;
    // The warning is given here because decodePicture() must not log.
    if (p.svg) warnClamped(file, svgRaster(p, density));
    return decodePicture(p, density, file, error);
}

// Steps by the pitch, since SDL may pad rows beyond width * 4 bytes. Rows count from the top here,
// whereas the pixel methods count y from the bottom and pass _height - 1 - y.
Pixel* row(SDL_Surface* s, int yFromTop) {
    return reinterpret_cast<Pixel*>(static_cast<uint8_t*>(s->pixels) +
                                    static_cast<ptrdiff_t>(yFromTop) * s->pitch);
}

}  // namespace

/// Decodes one picture file on the loader's workers.
class PictureJob : public LoadJob {
public:
    // open() passes the bytes it has already read; releaseIdle() passes a picture without bytes,
    // which makes run() read the file.
    PictureJob(std::filesystem::path file, PictureFile picture, float density)
        : _file(std::move(file)), _picture(std::move(picture)), _density(density) {}
    // Frees a surface nobody took, as when the texture goes away before adopting it.
    ~PictureJob() override {
        if (_surface) SDL_FreeSurface(_surface);
    }
    /// The decoded pixels, now owned by the caller (null on failure, with error()).
    SDL_Surface* take() {
        SDL_Surface* s = _surface;
        _surface = nullptr;
        return s;
    }
    const std::string& error() const { return _error; }
    float density() const { return _density; }

protected:
    void run() override {
        // A picture that gave its pixels back reads its file again.
        if (_picture.bytes.empty() && !readPicture(_file, _picture, _error)) return;
        // Failure leaves _surface null and the reason in _error, which adopt() logs later, since
        // nothing may be logged from here.
        _surface = decodePicture(_picture, _density, _file, _error);
        // The encoded bytes are not needed once decoding was tried, whether it worked or not;
        // assigning a new string lets their memory go.
        _picture.bytes = std::string();
    }

private:
    std::filesystem::path _file;
    PictureFile _picture;
    float _density;
    SDL_Surface* _surface = nullptr;
    std::string _error;
};

// The texture remembers its slot in the registry so that the destructor can remove it without a
// search.
Texture::Texture() {
    _registryIndex = registry().size();
    registry().push_back(this);
}

Texture::~Texture() {
    // Comes first because the callback given to the loader holds a raw pointer to this texture.
    if (_job) AssetLoader::cancel(*_job);
    releaseGpu();
    if (_surface) SDL_FreeSurface(_surface);
    auto& r = registry();
    // Removal by moving the last entry into this slot: removing index 1 of 4 puts entry 3 there
    // and sets its index to 1. For the last entry itself the moves change nothing. The order of
    // the registry is therefore not kept.
    r[_registryIndex] = r.back();
    r[_registryIndex]->_registryIndex = _registryIndex;
    r.pop_back();
}

size_t Texture::liveCount() {
    return registry().size();
}

// For use before a renderer is destroyed: SDL frees a renderer's textures along with it, so
// pointers kept past that point would dangle. Surfaces stay, and the next gpu() call uploads
// again.
void Texture::releaseAllFor(SDL_Renderer* renderer) {
    for (Texture* t : registry()) {
        if (t->_gpuRenderer == renderer) t->releaseGpu();
    }
}

void Texture::releaseGpu() {
    if (_gpu) SDL_DestroyTexture(_gpu);
    _gpu = nullptr;
    _gpuRenderer = nullptr;
}

// Takes ownership of `s`, which must not be null. The nominal size is taken from the surface, so a
// caller with a different one, such as load(), sets it afterwards.
std::shared_ptr<Texture> Texture::fromSurface(SDL_Surface* s, bool keep) {
    auto t = std::make_shared<Texture>();
    t->_surface = s;
    t->_width = s->w;
    t->_height = s->h;
    t->_readable = keep;
    return t;
}

// `rgba` holds the top row first, 4 bytes a pixel with no padding between rows. Null gives
// transparent black.
std::shared_ptr<Texture> Texture::fromPixels(int width, int height, const void* rgba,
                                             bool keepCpuPixels) {
    if (width <= 0 || height <= 0) {
        Log::error("Texture::fromPixels: bad size " + std::to_string(width) + "x" +
                   std::to_string(height));
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    const auto* src = static_cast<const uint8_t*>(rgba);
    for (int y = 0; y < height; ++y) {
        if (src) {
            // Copied row by row because the source rows are packed and the surface's may be
            // padded.
            std::memcpy(row(s, y), src + static_cast<size_t>(y) * width * 4,
                        static_cast<size_t>(width) * 4);
        } else {
            std::memset(static_cast<void*>(row(s, y)), 0, static_cast<size_t>(width) * 4);
        }
    }
    return fromSurface(s, keepCpuPixels);
}

std::shared_ptr<Texture> Texture::blank(int width, int height, bool keepCpuPixels) {
    return fromPixels(width, height, nullptr, keepCpuPixels);
}

// Decodes before returning, unlike open(). Bitmaps and pictures whose pixels are kept stay at
// density 1; only an SVG that is just drawn uses `density`.
std::shared_ptr<Texture> Texture::load(const std::filesystem::path& file, bool keepCpuPixels,
                                       float density, std::string& error) {
    int w = 0, h = 0;
    float d = keepCpuPixels || !isSvgFile(file) ? 1.0f : density;
    SDL_Surface* s = loadSurface(file, d, w, h, error);
    if (!s) return nullptr;
    // Pixels that code reads and writes are the nominal ones: a picture drawn smaller has none.
    if (keepCpuPixels && (s->w != w || s->h != h)) {
        SDL_FreeSurface(s);
        error = "cannot keep the pixels of " + file.string() + ": it is over " +
                std::to_string(kMaxRasterSide) + " pixels on a side";
        return nullptr;
    }
    auto t = fromSurface(s, keepCpuPixels);
    t->_width = w;
    t->_height = h;
    t->_file = file;
    t->_isSvg = isSvgFile(file);
    t->_surfaceDensity = d;
    return t;
}

// Returns with the size known but, as a rule, the pixels still to come, so a decoding failure is
// logged in adopt() and not reported through `error`.
std::shared_ptr<Texture> Texture::open(const std::filesystem::path& file, bool keepCpuPixels,
                                       float density, std::string& error) {
    PictureFile p;
    if (!readPicture(file, p, error)) return nullptr;
    const float d = keepCpuPixels || !p.svg ? 1.0f : density;
    if (p.svg) {
        const SvgRaster r = svgRaster(p, d);
        // Pixels that code reads and writes are the nominal ones: a picture drawn smaller has none.
        if (keepCpuPixels && r.clamped) {
            error = "cannot keep the pixels of " + file.string() + ": it is over " +
                    std::to_string(kMaxRasterSide) + " pixels on a side";
            return nullptr;
        }
        warnClamped(file, r);
    }
    auto t = std::make_shared<Texture>();
    t->_width = p.nominalW;
    t->_height = p.nominalH;
    t->_readable = keepCpuPixels;
    t->_file = file;
    t->_isSvg = p.svg;
    t->_surfaceDensity = d;
    // The expected size of the decoded pixels: 512 x 512 at density 2 is 512 * 512 * 2 * 2 * 4 =
    // 4194304 bytes. Computed in double so that large sides cannot overflow an int.
    const double bytes = static_cast<double>(p.nominalW) * p.nominalH * d * d * kBytesPerPixel;
    // Pictures with kept pixels are never on demand, so releaseIdle() cannot throw away what code
    // has written to them.
    t->_onDemand = !keepCpuPixels && bytes >= static_cast<double>(kWantedBytes);
    t->_job = std::make_shared<PictureJob>(file, std::move(p), d);
    t->_lastUse = g_clock;
    if (!t->_onDemand) t->submitJob();
    return t;
}

void Texture::submitJob() {
    // Asking again while the job is under way does nothing, so prepare() may be called repeatedly.
    if (!_job || _submitted) return;
    _submitted = true;
    Texture* raw = this;
    AssetLoader::submit(_job, [raw] { raw->adopt(); });
}

void Texture::prepare() {
    // Until gpu() marks it as shown, a prepared picture is held for kUnshownSeconds instead of
    // kIdleSeconds.
    _shown = false;
    _lastUse = g_clock;
    submitJob();
}

// True only between submitting an on-demand picture and the end of its decoding; one still waiting
// to be asked for gives false.
bool Texture::decodingAhead() const {
    return _onDemand && _job && _submitted && !_job->done();
}

void Texture::markShown() {
    _shown = true;
    _lastUse = g_clock;
}

void Texture::setClock(double now) {
    g_clock = now;
}

int Texture::releaseIdle() {
    int released = 0;
    for (Texture* t : registry()) {
        // A texture with a job is either waiting or being decoded, and one with neither a GPU
        // texture nor a surface has nothing to give back.
        if (!t->_onDemand || t->_job || (!t->_gpu && !t->_surface)) continue;
        if (g_clock - t->_lastUse < (t->_shown ? kIdleSeconds : kUnshownSeconds)) continue;
        t->releaseGpu();
        if (t->_surface) SDL_FreeSurface(t->_surface);
        t->_surface = nullptr;
        PictureFile again;
        again.svg = t->_isSvg;
        // The new job has no bytes and is not submitted, so the file is read only when the picture
        // is wanted again. It uses the last raster density, so an SVG comes back at the size it
        // was last drawn.
        t->_job = std::make_shared<PictureJob>(t->_file, std::move(again), t->_surfaceDensity);
        t->_submitted = false;
        ++released;
    }
    return released;
}

// Const because reading methods such as getPixel() need it: bringing in pending pixels does not
// change what the texture represents, hence the const_cast.
void Texture::settle() const {
    if (!_job) return;
    auto* self = const_cast<Texture*>(this);
    AssetLoader::settle(*self->_job);
    // Handed over already, or dropped by the loader at an engine's end: take it here.
    if (self->_job) self->adopt();
}

// Reached from the loader's callback and from settle(), whichever comes first. Clearing _job
// before anything else makes a second call return at once.
void Texture::adopt() {
    if (!_job) return;
    std::shared_ptr<PictureJob> job = std::move(_job);
    _job = nullptr;
    _submitted = false;
    SDL_Surface* s = job->take();
    // The failed job is gone by now, so a later gpu() or ensureSurface() tries the file directly.
    if (!s) {
        Log::error(job->error());
        return;
    }
    // Readable pixels are addressed by the nominal size: they must have exactly that many.
    if (_readable && (s->w != _width || s->h != _height)) {
        Log::warning(_file.string() + " decoded at " + std::to_string(s->w) + " x " +
                     std::to_string(s->h) + ", not its nominal " + std::to_string(_width) + " x " +
                     std::to_string(_height) + ": scaled");
        SDL_Surface* exact =
            SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_RGBA32);
        if (exact) {
            // Without this the blit would blend the source over the empty surface and alter its
            // colours and alpha instead of copying them.
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            SDL_BlitScaled(s, nullptr, exact, nullptr);
        }
        SDL_FreeSurface(s);
        s = exact;
        if (!s) return;
    }
    if (_surface) SDL_FreeSurface(_surface);
    _surface = s;
    // Describes the surface just taken; gpu() and copy() compare it with the density they need.
    _surfaceDensity = job->density();
}

// The result has no file, so gpu() keeps its surface on the CPU after uploading: there would be
// nothing to load it from again. Sizes over INT32_MAX are refused because SDL takes the length as
// an int.
std::shared_ptr<Texture> Texture::decode(const void* bytes, size_t size, bool keepCpuPixels,
                                         std::string& error) {
    if (!bytes || size == 0 || size > static_cast<size_t>(INT32_MAX)) {
        error = "no picture data";
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    SDL_Surface* s = nullptr;
    if (rw) {
        std::lock_guard<std::mutex> lock(bitmapDecoding());
        // The 1 makes SDL_image close the stream itself, on failure too.
        s = IMG_Load_RW(rw, 1);
    }
    if (!s) {
        error = std::string("cannot decode picture: ") + IMG_GetError();
        return nullptr;
    }
    s = toRgba(s);
    if (!s) {
        error = std::string("cannot convert picture: ") + SDL_GetError();
        return nullptr;
    }
    return fromSurface(s, keepCpuPixels);
}

bool Texture::ensureSurface() {
    settle();
    // Readable pixels must be at density 1, as they are addressed by nominal coordinates. For a
    // picture that is only drawn, a surface at any density will do.
    if (_surface && (_surfaceDensity == 1.0f || !_readable)) return true;
    // Without a file there is nothing to reload, so the answer is whether a surface exists.
    if (_file.empty()) return _surface != nullptr;
    std::string err;
    int w = 0, h = 0;
    SDL_Surface* s = loadSurface(_file, 1.0f, w, h, err);
    if (!s) {
        Log::error(err);
        return false;
    }
    if (_surface) SDL_FreeSurface(_surface);
    _surface = s;
    _surfaceDensity = 1;
    return true;
}

std::shared_ptr<Texture> Texture::copy(bool keepCpuPixels) const {
    settle();
    auto* self = const_cast<Texture*>(this);
    SDL_Surface* src = _surface;
    SDL_Surface* loaded = nullptr;
    // The surface may have been freed after its upload, or be an SVG raster at another density.
    // The file is then loaded at density 1 for the copy alone, and this texture's own surface
    // stays as it was.
    if (!src || _surfaceDensity != 1.0f) {
        std::string err;
        int w = 0, h = 0;
        if (_file.empty() || !(loaded = loadSurface(_file, 1.0f, w, h, err))) {
            Log::error("Texture::copy: no pixels to copy" + (err.empty() ? "" : ": " + err));
            return nullptr;
        }
        src = loaded;
    }
    (void)self;
    // Starts out blank and is filled row by row, because the two surfaces may have different
    // pitches.
    auto t = fromPixels(src->w, src->h, nullptr, keepCpuPixels);
    if (t) {
        for (int y = 0; y < src->h; ++y)
            std::memcpy(row(t->_surface, y), row(src, y), static_cast<size_t>(src->w) * 4);
    }
    if (loaded) SDL_FreeSurface(loaded);
    return t;
}

// y counts from the bottom: in a picture 4 high, y = 0 reads row 3 of the surface. Outside the
// picture, or without readable pixels, the result is a default Pixel.
Pixel Texture::getPixel(int x, int y) const {
    settle();
    if (!_readable || !_surface || x < 0 || y < 0 || x >= _width || y >= _height) return {};
    return row(_surface, _height - 1 - y)[x];
}

// Changes the CPU pixels only and leaves _dirty alone, the flag by which gpu() knows that it must
// upload again. Positions outside the picture are ignored.
void Texture::setPixel(int x, int y, Pixel p) {
    settle();
    if (!_readable || !_surface || x < 0 || y < 0 || x >= _width || y >= _height) return;
    row(_surface, _height - 1 - y)[x] = p;
}

// The block must fit entirely, otherwise `out` is left unchanged. Its first row is the bottom one:
// with a height of 10 and y = 2, row 0 of `out` comes from surface row 7 and row 1 from row 6.
bool Texture::readBlock(int x, int y, int w, int h, std::vector<Pixel>& out) const {
    settle();
    if (!_readable || !_surface || x < 0 || y < 0 || w < 0 || h < 0 || x + w > _width ||
        y + h > _height) {
        return false;
    }
    out.resize(static_cast<size_t>(w) * h);
    for (int j = 0; j < h; ++j) {
        std::memcpy(&out[static_cast<size_t>(j) * w], row(_surface, _height - 1 - (y + j)) + x,
                    static_cast<size_t>(w) * sizeof(Pixel));
    }
    return true;
}

// Takes `pixels` in the layout readBlock() gives, bottom row first and packed. A block that does
// not fit is refused whole, with nothing written. Like setPixel(), it leaves _dirty alone.
bool Texture::writeBlock(int x, int y, int w, int h, const Pixel* pixels) {
    settle();
    if (!_readable || !_surface || !pixels || x < 0 || y < 0 || w < 0 || h < 0 || x + w > _width ||
        y + h > _height) {
        return false;
    }
    for (int j = 0; j < h; ++j) {
        std::memcpy(row(_surface, _height - 1 - (y + j)) + x, &pixels[static_cast<size_t>(j) * w],
                    static_cast<size_t>(w) * sizeof(Pixel));
    }
    return true;
}

void Texture::fill(Pixel p) {
    settle();
    if (!_readable || !_surface) return;
    for (int y = 0; y < _height; ++y) {
        Pixel* r = row(_surface, y);
        for (int x = 0; x < _width; ++x)
            r[x] = p;
    }
}

// Returns `density` unless the longer side would pass `maxSide`; a limit of 0 or less means none.
// A side of 3000 at density 2 would need 6000 pixels, so with a limit of 4096 the result is about
// 1.365.
float Texture::fittingDensity(float density, int maxSide) const {
    const int side = std::max(_width, _height);
    if (maxSide <= 0 || side <= 0 || std::lround(side * density) <= maxSide) return density;
    // The rounded pixel size must stay within the limit.
    float d = static_cast<float>(maxSide) / static_cast<float>(side);
    // Steps down one float at a time in case rounding puts the quotient slightly too high.
    while (d > 0 && std::lround(side * d) > maxSide)
        d = std::nextafter(d, 0.0f);
    return d;
}

void Texture::warnTooLarge(int maxSide, const std::string& what) {
    // Once per texture, since gpu() may get here on each draw.
    if (_warnedTooLarge) return;
    _warnedTooLarge = true;
    Log::warning((_file.empty() ? std::string("a picture") : _file.string()) + " (" +
                 std::to_string(_width) + " x " + std::to_string(_height) +
                 ") is larger than the renderer's largest texture (" + std::to_string(maxSide) +
                 " px): " + what);
}

// Null means there is nothing to draw. The returned texture belongs to this object and may be
// destroyed by a later call with another density or renderer.
SDL_Texture* Texture::gpu(SDL_Renderer* renderer, float density, int maxSide) {
    markShown();
    settle();
    // Only an SVG that is just drawn can be rasterised again to fit; other pictures ignore
    // `density` and are scaled down further below if needed.
    if (_isSvg && !_readable) {
        const float fit = fittingDensity(density, maxSide);
        if (fit < density) warnTooLarge(maxSide, "drawn with fewer pixels");
        density = fit;
    }
    // Compared with the density of the last upload, allowing a thousandth, so that tiny changes of
    // scale do not rasterise the SVG again.
    bool wantRaster = _isSvg && !_readable && std::abs(density - _rasterDensity) > 1e-3f;
    if (_gpu && _gpuRenderer == renderer && !_dirty && !wantRaster) return _gpu;
    // Changed pixels go into the existing texture, which avoids creating a new one while renderer
    // and raster stay the same.
    if (_gpu && _gpuRenderer == renderer && _dirty && _surface && !wantRaster) {
        SDL_UpdateTexture(_gpu, nullptr, _surface->pixels, _surface->pitch);
        _dirty = false;
        ++_uploads;
        return _gpu;
    }
    // From here the old texture is gone, so a failure below returns null and not the earlier
    // picture.
    releaseGpu();
    // Surface to upload: the kept one, or the file at the wanted density.
    if (_isSvg && !_readable && (!_surface || std::abs(_surfaceDensity - density) > 1e-3f)) {
        std::string err;
        int w = 0, h = 0;
        // Rasterised during this call, so drawing at a new density waits for it unless the raster
        // cache has it.
        SDL_Surface* s = loadSurface(_file, density, w, h, err);
        if (!s) {
            Log::error(err);
            return nullptr;
        }
        if (_surface) SDL_FreeSurface(_surface);
        _surface = s;
        _surfaceDensity = density;
    } else if (!_surface && !ensureSurface()) {
        return nullptr;
    }
    if (maxSide > 0 && std::max(_surface->w, _surface->h) > maxSide) {
        if (_readable) {
            // Written pixels go up whole: a smaller copy could not take them.
            warnTooLarge(maxSide, "not drawn");
            return nullptr;
        }
        // 8000 x 2000 with a limit of 4096 gives k = 0.512 and a surface of 4096 x 1024. The
        // bounds below keep rounding from passing the limit and a thin side from reaching 0.
        const float k =
            static_cast<float>(maxSide) / static_cast<float>(std::max(_surface->w, _surface->h));
        SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(
            0, std::max(1, std::min(maxSide, static_cast<int>(_surface->w * k))),
            std::max(1, std::min(maxSide, static_cast<int>(_surface->h * k))), 32,
            SDL_PIXELFORMAT_RGBA32);
        if (!small) return nullptr;
        SDL_SetSurfaceBlendMode(_surface, SDL_BLENDMODE_NONE);
        SDL_BlitScaled(_surface, nullptr, small, nullptr);
        SDL_FreeSurface(_surface);
        _surface = small;
        warnTooLarge(maxSide, "drawn with fewer pixels");
    }
    _gpu = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                             _surface->w, _surface->h);
    if (!_gpu) {
        Log::error(std::string("cannot create texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(_gpu, nullptr, _surface->pixels, _surface->pitch);
    ++_uploads;
    SDL_SetTextureBlendMode(_gpu, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(_gpu, SDL_ScaleModeLinear);
    _gpuRenderer = renderer;
    // Texture pixels per nominal pixel as really uploaded: 0.512 when 8000 was cut to 4096.
    // _rasterDensity instead keeps the density that was asked for, which is what the next call
    // compares with; the measured value could differ by rounding and cause needless rasterising.
    _gpuDensity = static_cast<float>(_surface->w) / static_cast<float>(std::max(1, _width));
    _rasterDensity = _surfaceDensity;
    _dirty = false;
    // File pictures nobody reads need not stay on the CPU: they can be loaded again.
    if (!_readable && !_file.empty()) {
        SDL_FreeSurface(_surface);
        _surface = nullptr;
    }
    return _gpu;
}

}  // namespace lw
