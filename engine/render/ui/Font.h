#pragma once
// The UI font (NanumGothic, which covers Korean and English), opened through SDL2_ttf at each
// pixel size on demand and kept open. Found at run time: $LW_FONT (a file), the resource root's
// Fonts/ folder, then the usual system font folders.
#include <string>
#include <string_view>
#include <vector>

struct _TTF_Font;

namespace lw {

class Font {
public:
    /// The font file in use; empty (and one error line) when none was found.
    static const std::string& file(bool bold = false);
    /// The font at `pixelSize`, or null when the font is missing.
    static _TTF_Font* get(int pixelSize, bool bold = false);
    /// Width in pixels of `text` at `pixelSize` (0 without a font).
    static int measure(std::string_view text, int pixelSize, bool bold = false);
    /// The distance between baselines at `pixelSize`.
    static int lineSkip(int pixelSize, bool bold = false);
    /// Breaks `text` into lines no wider than `maxWidth` pixels (no limit when <= 0), at spaces
    /// where it can and between characters where a word alone is too wide. Returns byte ranges.
    static void wrap(std::string_view text, int pixelSize, bool bold, int maxWidth,
                     std::vector<std::string_view>& lines);
    /// Closes every open font (tests, shutdown).
    static void closeAll();
};

}  // namespace lw
