#pragma once
// How a sprite is drawn. Loaded by resource path from a JSON file:
//   {"mode": "normal" | "stencilMask" | "drawInsideMask", "stencil": 1}
//
// A `stencilMask` sprite draws nothing; its screen bounds mark where sprites with a
// `drawInsideMask` material of the same stencil id show. Masks must be unrotated rectangles:
// their axis-aligned bounds are used. A masked sprite shows inside every mask of its id that it
// overlaps; without any such mask it shows nowhere.
#include <memory>
#include <string>

namespace lw {

class Material {
public:
    enum class Mode { Normal, StencilMask, DrawInsideMask };

    Material() = default;
    Material(std::string name, Mode mode, int stencil)
        : _name(std::move(name)), _mode(mode), _stencil(stencil) {}

    /// The resource path it was loaded from ("Materials/stencil_mask2").
    const std::string& name() const { return _name; }
    Mode mode() const { return _mode; }
    int stencil() const { return _stencil; }

private:
    std::string _name;
    Mode _mode = Mode::Normal;
    int _stencil = 0;
};

}  // namespace lw
