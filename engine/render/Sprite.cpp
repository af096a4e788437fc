/*
 * Builds sprites, each a pixel rectangle of a shared texture, and registers loaders that turn
 * picture files into textures or sprites. Creation ends in create(), which stores the pivot in
 * pixels; normalizedPivot() and localBounds() convert it back to fractions and units.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"

namespace lw {

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot,
                                       float ppu) {
    if (!texture) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->_texture = std::move(texture);
    s->_rect = rect;
    // The fraction becomes pixels: 0.5 of a 200-wide rect is stored as 100.
    s->_pivot = {pivot.x * rect.w, pivot.y * rect.h};
    s->_ppu = ppu > 0 ? ppu : kDefaultPixelsPerUnit;
    return s;
}

std::shared_ptr<Sprite> Sprite::fromTexture(std::shared_ptr<Texture> texture, Vec2 pivot,
                                            float ppu) {
    if (!texture) return nullptr;
    // Measured before the move below, which empties `texture`.
    Rect r{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return create(std::move(texture), r, pivot, ppu);
}

Vec2 Sprite::normalizedPivot() const {
    // A zero-sized side gives 0.5 instead of dividing by zero.
    return {_rect.w > 0 ? _pivot.x / _rect.w : 0.5f, _rect.h > 0 ? _pivot.y / _rect.h : 0.5f};
}

Rect Sprite::localBounds() const {
    // The pivot lies at the local origin: 200 x 100 pixels, centred, at 100 per unit gives {-1,
    // -0.5, 2, 1}.
    return {-_pivot.x / _ppu, -_pivot.y / _ppu, _rect.w / _ppu, _rect.h / _ppu};
}

void registerPictureLoaders() {
    // Textures asked for by path are the ones games read and write, so they keep their pixels.
    Resources::registerLoader<Texture>({".png", ".svg"},
                                       [](const ResourceFile& f, std::string& err) {
                                           return Texture::open(f.file, true, 1.0f, err);
                                       });
    Resources::registerLoader<Sprite>(
        {".svg", ".png"}, [](const ResourceFile& f, std::string& err) {
            auto tex = Texture::open(f.file, false, Renderer::assetDensity(), err);
            // A typed null, since both returns must deduce the same lambda type.
            if (!tex) return std::shared_ptr<Sprite>();
            auto s = Sprite::fromTexture(std::move(tex));
            s->setPath(f.path);
            return s;
        });
}

namespace {
// Initialising this constant runs the registration; the comma expression supplies its value.
const bool g_pictureLoaders = (registerPictureLoaders(), true);
}

}  // namespace lw
