// Feeds arbitrary bytes to the PNG decoder: it may refuse them, never crash or over-allocate.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/Log.h"
#include "engine/platform/PngDecoder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lw::Log::setEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    auto pixels = lw::PngDecoder::decode(bytes, "fuzz");
    if (pixels) {
        // A decoded picture needs sides from 1 to kMaxSide and exactly four bytes per pixel: 3 by
        // 2 takes 24 bytes. The sides are widened to size_t before multiplying, so the product is
        // not computed in a narrower type.
        bool sane = pixels->width > 0 && pixels->height > 0 &&
                    pixels->width <= lw::PngDecoder::kMaxSide &&
                    pixels->height <= lw::PngDecoder::kMaxSide &&
                    pixels->rgba.size() == size_t(pixels->width) * size_t(pixels->height) * 4;
        if (!sane) __builtin_trap();
    }
    return 0;
}
