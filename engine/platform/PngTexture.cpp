/*
 * Passes PNG bytes through PngDecoder and hands the pixels to Texture, and for a sprite the
 * texture on to Sprite; a picture the decoder refuses, already logged there, comes back as null.
 */
#include "engine/platform/PngTexture.h"

#include "engine/platform/PngDecoder.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace lw {

std::shared_ptr<Texture> PngTexture::decode(std::span<const uint8_t> bytes, std::string_view what,
                                            bool keepCpuPixels) {
    auto pixels = PngDecoder::decode(bytes, what);
    if (!pixels) return nullptr;
    return Texture::fromPixels(pixels->width, pixels->height, pixels->rgba.data(), keepCpuPixels);
}

std::shared_ptr<Sprite> PngTexture::decodeSprite(std::span<const uint8_t> bytes,
                                                 std::string_view what) {
    // keepCpuPixels stays at its default, so a sprite's texture is made without asking for a CPU
    // copy.
    auto texture = decode(bytes, what);
    if (!texture) return nullptr;
    return Sprite::fromTexture(std::move(texture));
}

}  // namespace lw
