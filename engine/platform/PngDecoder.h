#pragma once
// PNG bytes from outside (downloads, cached files) into RGBA pixels.
//
// The size in the header is checked before anything is decoded, so a hostile file cannot make
// the decoder allocate more than kMaxSide × kMaxSide pixels.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace lw {

/// Pixels in rows from the top, four bytes each (R, G, B, A), no padding.
struct RgbaPixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

class PngDecoder {
public:
    /// Twice the design screen's width and more than its height at density 2: a bigger picture
    /// cannot show at its own size, and a few kilobytes of PNG could expand to hundreds of MB.
    static constexpr int kMaxSide = 2048;

    struct Size {
        int width = 0;
        int height = 0;
    };
    /// The width and height in the PNG header; nothing when `bytes` do not start like a PNG.
    static std::optional<Size> readSize(std::span<const uint8_t> bytes);
    /// Decodes `bytes`; nothing (and a warning naming `what`) when they are not a PNG, do not
    /// decode or are over kMaxSide in width or height.
    static std::optional<RgbaPixels> decode(std::span<const uint8_t> bytes, std::string_view what);
};

}  // namespace lw
