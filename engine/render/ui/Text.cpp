/*
 * Rasterises text into one white texture and draws it tinted and aligned within the rect. Each
 * draw works out the pixel density and compares it and the layout inputs with the _built values,
 * calling rebuild() on a difference. Line breaks are measured at the design font size, while
 * glyphs are rendered at the size times the density. The measuring methods use the same wrapping
 * but never touch the texture.
 */
#include "engine/render/ui/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/ui/Font.h"

namespace lw {

LW_REGISTER_COMPONENT(Text);
namespace {

constexpr float kDensityStep = 0.25f;
constexpr float kMaxDensity = 8.0f;

// This and rowOf() rely on the enum's order, three columns per row: MiddleRight is 5, giving
// column 2 and row 1.
int column(TextAnchor a) {
    return static_cast<int>(a) % 3;
}  // 0 left, 1 centre, 2 right
int rowOf(TextAnchor a) {
    return static_cast<int>(a) / 3;
}  // 0 upper, 1 middle, 2 lower

int wrapPixels(float width) {
    // The small addition keeps a width of 99.9996 from being cut to 99; 0 means no limit to
    // Font::wrap.
    return width > 0 ? static_cast<int>(std::floor(width + 1e-3f)) : 0;
}

float lineHeight(int fontSize, bool bold, float spacing) {
    return static_cast<float>(Font::lineSkip(fontSize, bold)) * spacing;
}

}  // namespace

int Text::lineCount(float width) const {
    std::vector<std::string_view> lines;
    Font::wrap(text, fontSize, bold, wrap ? wrapPixels(width) : 0, lines);
    return static_cast<int>(lines.size());
}

float Text::preferredWidth() const {
    std::vector<std::string_view> lines;
    Font::wrap(text, fontSize, bold, 0, lines);
    int w = 0;
    for (auto l : lines)
        w = std::max(w, Font::measure(l, fontSize, bold));
    return static_cast<float>(w);
}

float Text::preferredHeightForWidth(float width) const {
    if (text.empty()) return 0;
    // Each line counts a full skip: 3 lines with a skip of 20 and a spacing of 1.5 give 90.
    return static_cast<float>(lineCount(width)) * lineHeight(fontSize, bold, lineSpacing);
}

float Text::preferredHeight() const {
    return preferredHeightForWidth(wrap ? rect().w : 0);
}

void Text::rebuild(float width, float density) {
    // Recorded before the early returns, so a build that yields no texture is not repeated on
    // every draw.
    _builtText = text;
    _builtSize = fontSize;
    _builtBold = bold;
    _builtWidth = width;
    _builtDensity = density;
    _builtSpacing = lineSpacing;
    _builtAlign = alignment;
    // Dropped first, so empty text or a missing font leaves nothing stale to draw.
    _texture.reset();
    _texSize = {0, 0};
    if (text.empty() || fontSize <= 0) return;

    // Lines are broken at design size, so the layout does not depend on the screen.
    std::vector<std::string_view> lines;
    Font::wrap(text, fontSize, bold, wrap ? wrapPixels(width) : 0, lines);
    int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * density)));
    TTF_Font* font = Font::get(px, bold);
    if (!font) return;
    float skip = static_cast<float>(TTF_FontLineSkip(font)) * lineSpacing;
    std::vector<SDL_Surface*> rendered(lines.size(), nullptr);
    int maxW = 1;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        // SDL_ttf needs a terminated string, which a view into the text is not.
        std::string s(lines[i]);
        // Rendered white so that the draw colour can tint it; a colour change then needs no
        // rebuild.
        rendered[i] = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{255, 255, 255, 255});
        if (rendered[i]) maxW = std::max(maxW, rendered[i]->w);
    }
    // Only the last line needs its full font height: 3 lines with a skip of 20 and a height of 24
    // take 64 pixels.
    int totalH =
        std::max(1, static_cast<int>(std::ceil(skip * static_cast<float>(lines.size() - 1) +
                                               static_cast<float>(TTF_FontHeight(font)))));
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, maxW, totalH, 32, SDL_PIXELFORMAT_RGBA32);
    if (out) {
        // Transparent white, not black, so that filtering at glyph edges mixes in no dark colour.
        SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
        for (size_t i = 0; i < lines.size(); ++i) {
            SDL_Surface* l = rendered[i];
            if (!l) continue;
            int x = column(alignment) == 0   ? 0
                    : column(alignment) == 1 ? (maxW - l->w) / 2
                                             : maxW - l->w;
            SDL_Rect dst{x, static_cast<int>(std::lround(skip * static_cast<float>(i))), l->w,
                         l->h};
            // Copies the glyphs' alpha as it is instead of blending it with the fill.
            SDL_SetSurfaceBlendMode(l, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(l, nullptr, out, &dst);
        }
        std::vector<uint8_t> rgba(static_cast<size_t>(maxW) * totalH * 4);
        for (int y = 0; y < totalH; ++y) {
            // Surface rows may be padded to the pitch, so they are packed one by one.
            std::memcpy(&rgba[static_cast<size_t>(y) * maxW * 4],
                        static_cast<uint8_t*>(out->pixels) + y * out->pitch,
                        static_cast<size_t>(maxW) * 4);
        }
        _texture = Texture::fromPixels(maxW, totalH, rgba.data(), false);
        // Back to design units: 210 pixels at density 1.5 occupy 140 units.
        _texSize = {static_cast<float>(maxW) / density, static_cast<float>(totalH) / density};
        SDL_FreeSurface(out);
    }
    for (SDL_Surface* s : rendered) {
        if (s) SDL_FreeSurface(s);
    }
}

void Text::drawGraphic(Renderer& renderer, const Affine2& world, Color c) {
    Rect r = rect();
    // The root of the determinant is the average scale of both axes, unaffected by rotation.
    float density = renderer.view().pixelsPerUnit() * std::sqrt(std::abs(world.determinant()));
    if (density <= 0) return;
    // Quarter steps, rounded up: a text that is being scaled is re-rasterised only now and then.
    density = std::min(kMaxDensity, std::ceil(density / kDensityStep - 1e-3f) * kDensityStep);
    if (text != _builtText || fontSize != _builtSize || bold != _builtBold || r.w != _builtWidth ||
        std::abs(density - _builtDensity) > 1e-3f || lineSpacing != _builtSpacing ||
        alignment != _builtAlign) {
        rebuild(r.w, density);
    }
    if (!_texture) return;
    float x = column(alignment) == 0   ? r.x
              : column(alignment) == 1 ? r.x + (r.w - _texSize.x) * 0.5f
                                       : r.xMax() - _texSize.x;
    // The rect's y axis points up, so upper text hangs from yMax.
    float y = rowOf(alignment) == 0   ? r.yMax() - _texSize.y
              : rowOf(alignment) == 1 ? r.y + (r.h - _texSize.y) * 0.5f
                                      : r.y;
    Rect src{0, 0, static_cast<float>(_texture->width()), static_cast<float>(_texture->height())};
    renderer.drawTexture(_texture.get(), src, {x, y, _texSize.x, _texSize.y}, world, c);
}

}  // namespace lw
