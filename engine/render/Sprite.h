#pragma once
// A region of a texture with a pivot, shown at `pixelsPerUnit` (100: one pixel is one
// hundredth of a unit, so a sprite at scale 100 is as many design units as it has pixels).
//
// Sprites load from "path.svg" or "path.png" through Resources (`Resources::load<Sprite>`), cached
// by path; SVGs are rasterised at the screen's pixel density when drawn.
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Affine2.h"
#include "engine/render/Texture.h"

namespace lw {

class Sprite {
public:
    static constexpr float kDefaultPixelsPerUnit = 100;

    /// A sprite over `rect` of `texture` (nominal pixels, origin bottom left), its pivot given as
    /// a fraction of the rect (0.5, 0.5 is the centre).
    static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture, Rect rect,
                                          Vec2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = kDefaultPixelsPerUnit);
    /// A sprite over the whole of `texture`.
    static std::shared_ptr<Sprite> fromTexture(std::shared_ptr<Texture> texture,
                                               Vec2 pivot = {0.5f, 0.5f},
                                               float pixelsPerUnit = kDefaultPixelsPerUnit);

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    /// The region in nominal texture pixels, origin bottom left.
    const Rect& rect() const { return _rect; }
    /// The pivot in pixels from the rect's bottom-left corner.
    Vec2 pivot() const { return _pivot; }
    /// The pivot as a fraction of the rect.
    Vec2 normalizedPivot() const;
    float pixelsPerUnit() const { return _ppu; }
    /// The sprite's size in units (pixels / pixels per unit).
    Vec2 size() const { return {_rect.w / _ppu, _rect.h / _ppu}; }
    /// Its local bounds in units, the pivot at the origin.
    Rect localBounds() const;
    /// The path it was loaded from, empty when made at run time.
    const std::string& path() const { return _path; }
    void setPath(std::string p) { _path = std::move(p); }

private:
    std::shared_ptr<Texture> _texture;
    Rect _rect;
    Vec2 _pivot;
    float _ppu = kDefaultPixelsPerUnit;
    std::string _path;
};

/// Registers the Texture and Sprite loaders with Resources (done once, at start-up).
void registerPictureLoaders();

}  // namespace lw
