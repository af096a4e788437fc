#pragma once
// A UTF-8 text (Korean and English) drawn with the UI font over the rect: size, colour,
// alignment, wrapping. Rasterised at the screen's pixel density; re-rasterised only when the
// text, size, style, width or density change.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/render/ui/Graphic.h"

namespace lw {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

}  // namespace lw

LW_ENUM_NAMES(
    lw::TextAnchor, {"UpperLeft", lw::TextAnchor::UpperLeft},
    {"UpperCenter", lw::TextAnchor::UpperCenter}, {"UpperRight", lw::TextAnchor::UpperRight},
    {"MiddleLeft", lw::TextAnchor::MiddleLeft}, {"MiddleCenter", lw::TextAnchor::MiddleCenter},
    {"MiddleRight", lw::TextAnchor::MiddleRight}, {"LowerLeft", lw::TextAnchor::LowerLeft},
    {"LowerCenter", lw::TextAnchor::LowerCenter}, {"LowerRight", lw::TextAnchor::LowerRight});

namespace lw {

class Text : public Graphic {
    LW_COMPONENT(Text, Graphic)
public:
    std::string text;
    int fontSize = 14;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Breaks lines at the rect's width; off, lines run past it.
    bool wrap = true;
    float lineSpacing = 1;
    static void fields(Fields<Text>& f) {
        f("text", &Text::text)("fontSize", &Text::fontSize)("bold", &Text::bold)(
            "alignment", &Text::alignment)("wrap", &Text::wrap)("lineSpacing", &Text::lineSpacing);
    }

    void setText(std::string t) { text = std::move(t); }
    /// The width of the longest line, unwrapped, in design units.
    float preferredWidth() const;
    /// The height of the text wrapped at the rect's width (unwrapped when wrap is off).
    float preferredHeight() const;
    /// The height of the text wrapped at `width` design units.
    float preferredHeightForWidth(float width) const;
    /// The number of lines at `width` (no limit when <= 0).
    int lineCount(float width) const;

protected:
    void drawGraphic(Renderer& renderer, const Affine2& world, Color c) override;

private:
    void rebuild(float width, float density);

    std::shared_ptr<Texture> _texture;
    std::string _builtText;
    int _builtSize = 0;
    bool _builtBold = false;
    float _builtWidth = -1;
    float _builtDensity = 0;
    float _builtSpacing = 1;
    TextAnchor _builtAlign = TextAnchor::UpperLeft;
    Vec2 _texSize{0, 0};  // design units
};

}  // namespace lw
