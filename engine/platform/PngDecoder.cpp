/*
 * Turns PNG bytes into tightly packed RGBA rows. decode() first has readSize() take the width and
 * height from fixed header offsets and can refuse on those alone. It then lets SDL_image decode,
 * compares the result with the header, converts it to one pixel format and copies it row by row. A
 * refusal in decode() logs a warning naming the picture and returns nothing, while readSize()
 * stays silent.
 */
#include "engine/platform/PngDecoder.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"

namespace lw {

namespace {
constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Signature, then the first chunk: length (4), type "IHDR" (4), width (4), height (4).
constexpr size_t kChunkLengthAt = 8;
constexpr size_t kChunkTypeAt = 12;
constexpr size_t kWidthAt = 16;
constexpr size_t kHeightAt = 20;
constexpr size_t kHeaderEnd = 24;
// The body of IHDR is width and height (4 bytes each) and five one-byte fields: 4 + 4 + 5 = 13.
constexpr uint32_t kIhdrLength = 13;
constexpr int kBytesPerPixel = 4;

// The casts come before the shifts because a uint8_t would promote to signed int, where 0x80 << 24
// does not fit. Bytes 00 00 08 00 give 2048.
uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

void refuse(std::string_view what, std::string_view why) {
    Log::warning("picture " + std::string(what) + " refused: " + std::string(why));
}

void initOnce() {
    static const bool done = [] {
        IMG_Init(IMG_INIT_PNG);
        return true;
    }();
    (void)done;
}
}  // namespace

std::optional<PngDecoder::Size> PngDecoder::readSize(std::span<const uint8_t> bytes) {
    // The offsets read below all end within these 24 bytes, so this one check covers them.
    if (bytes.size() < kHeaderEnd) return std::nullopt;
    if (std::memcmp(bytes.data(), kSignature.data(), kSignature.size()) != 0) return std::nullopt;
    if (bigEndian32(bytes.data() + kChunkLengthAt) != kIhdrLength) return std::nullopt;
    if (std::memcmp(bytes.data() + kChunkTypeAt, "IHDR", 4) != 0) return std::nullopt;
    uint32_t w = bigEndian32(bytes.data() + kWidthAt);
    uint32_t h = bigEndian32(bytes.data() + kHeightAt);
    // PNG limits sides to 2^31 - 1; larger values are not a PNG.
    if (w > INT32_MAX || h > INT32_MAX) return std::nullopt;
    return Size{static_cast<int>(w), static_cast<int>(h)};
}

std::optional<RgbaPixels> PngDecoder::decode(std::span<const uint8_t> bytes,
                                             std::string_view what) {
    auto size = readSize(bytes);
    if (!size) {
        refuse(what, "not a PNG");
        return std::nullopt;
    }
    // readSize() lets a side of zero through, so it is caught here.
    if (size->width <= 0 || size->height <= 0) {
        refuse(what, "it has no pixels");
        return std::nullopt;
    }
    if (size->width > kMaxSide || size->height > kMaxSide) {
        refuse(what, std::to_string(size->width) + " x " + std::to_string(size->height) +
                         " is over " + std::to_string(kMaxSide) + " x " + std::to_string(kMaxSide));
        return std::nullopt;
    }
    // SDL_RWFromConstMem takes the length as an int; a larger size would not survive the cast
    // below.
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
        refuse(what, "the file is too large");
        return std::nullopt;
    }
    initOnce();
    // The stream reads from `bytes` in place, without a copy, so they must stay valid until it is
    // closed.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        refuse(what, SDL_GetError());
        return std::nullopt;
    }
    SurfacePtr decoded(IMG_LoadPNG_RW(rw));
    // IMG_LoadPNG_RW leaves the stream open. Closing it before the result is tested covers the
    // failure path too.
    SDL_RWclose(rw);
    if (!decoded) {
        refuse(what, std::string("it does not decode (") + SDL_GetError() + ")");
        return std::nullopt;
    }
    // Only the header's size was held to kMaxSide, so a surface of another size has not passed
    // that limit.
    if (decoded->w != size->width || decoded->h != size->height) {
        refuse(what, "the decoded size differs from the header");
        return std::nullopt;
    }
    // RGBA32 means the bytes R, G, B, A in memory order on any endianness, which is the layout
    // RgbaPixels promises.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        refuse(what, std::string("it cannot be converted (") + SDL_GetError() + ")");
        return std::nullopt;
    }
    RgbaPixels out;
    out.width = rgba->w;
    out.height = rgba->h;
    const size_t row = static_cast<size_t>(out.width) * kBytesPerPixel;
    out.rgba.resize(row * static_cast<size_t>(out.height));
    if (SDL_LockSurface(rgba.get()) != 0) {
        refuse(what, SDL_GetError());
        return std::nullopt;
    }
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    // SDL may pad its rows, so pitch can exceed width * 4. The source advances by pitch and the
    // target by `row`: at width 3, 12 bytes are copied per row whatever the pitch.
    for (int y = 0; y < out.height; ++y) {
        std::memcpy(out.rgba.data() + row * static_cast<size_t>(y),
                    src + static_cast<size_t>(rgba->pitch) * static_cast<size_t>(y), row);
    }
    SDL_UnlockSurface(rgba.get());
    return out;
}

}  // namespace lw
