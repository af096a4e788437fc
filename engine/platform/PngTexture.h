#pragma once
// Pictures from outside (downloads, cached files) as textures and sprites, through the checks of
// PngDecoder: over 2048 x 2048 or undecodable bytes give nothing, with a warning.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace lw {

class Texture;
class Sprite;

class PngTexture {
public:
    /// A texture of the PNG `bytes` (`what` names them in warnings); null when refused. Its
    /// pixels stay on the CPU only when `keepCpuPixels`.
    static std::shared_ptr<Texture> decode(std::span<const uint8_t> bytes, std::string_view what,
                                           bool keepCpuPixels = false);
    /// A sprite over the whole of such a texture, its pivot at the centre; null when refused.
    static std::shared_ptr<Sprite> decodeSprite(std::span<const uint8_t> bytes,
                                                std::string_view what);
};

}  // namespace lw
