/*
 * Finds the font files, opens them per pixel size and weight, and measures and wraps text with
 * them. One static state holds the paths found and the open fonts; get() fills it on demand
 * through file(), and measure(), lineSkip() and wrap() all go through get(). Without a font, text
 * measures 0 wide, so wrapping breaks only at newlines.
 */
#include "engine/render/ui/Font.h"

#include <SDL_ttf.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace lw {

namespace fs = std::filesystem;

namespace {

constexpr const char* kRegular = "NanumGothic.ttf";
constexpr const char* kBold = "NanumGothicBold.ttf";
constexpr int kMaxPixelSize = 512;

// Owns the open fonts, indexed by weight (0 regular, 1 bold) and then pixel size. The destructor
// closes them before shutting SDL_ttf down, since they must not outlive it.
struct FontState {
    bool ttfReady = false;
    bool searched[2] = {false, false};
    std::string files[2];
    std::map<int, TTF_Font*> open[2];
    ~FontState() {
        for (auto& m : open) {
            for (auto& [size, f] : m) {
                if (f) TTF_CloseFont(f);
            }
        }
        if (ttfReady) TTF_Quit();
    }
};

FontState& fonts() {
    static FontState s;
    return s;
}

std::string findFont(const char* name) {
    std::error_code ec;
    // LW_FONT takes precedence over the folders below. For bold, a file with the bold name beside
    // it is preferred, otherwise the given file serves both weights.
    if (const char* env = std::getenv("LW_FONT"); env && *env && fs::is_regular_file(env, ec)) {
        fs::path p(env);
        if (std::string(name) == kRegular) return p.string();
        fs::path sib = p.parent_path() / name;
        if (fs::is_regular_file(sib, ec)) return sib.string();
        return p.string();
    }
    std::vector<fs::path> dirs = {Resources::root() / "Fonts", "/usr/share/fonts/truetype/nanum",
                                  "/usr/share/fonts/nanum", "/usr/local/share/fonts",
                                  "/system/fonts"};
    for (const fs::path& d : dirs) {
        fs::path f = d / name;
        if (fs::is_regular_file(f, ec)) return f.string();
    }
    // The slower recursive walk runs only when the known folders have no match. An error during a
    // walk ends it for that root instead of throwing.
    for (const char* root : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
        if (!fs::is_directory(root, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(root, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->path().filename() == name) return it->path().string();
        }
    }
    return {};
}

// Steps to the next character by its lead byte: 0xEA starts three bytes, so index 0 moves to 3. A
// byte that is no valid lead counts as one, and the result is clipped to the end, so a loop always
// advances.
size_t utf8Next(std::string_view s, size_t i) {
    if (i >= s.size()) return s.size();
    auto c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    return std::min(s.size(), i + n);
}

}  // namespace

const std::string& Font::file(bool bold) {
    FontState& s = fonts();
    int k = bold ? 1 : 0;
    if (!s.searched[k]) {
        // Set before the search, so a failed one is not repeated for each text drawn.
        s.searched[k] = true;
        s.files[k] = findFont(bold ? kBold : kRegular);
        // Bold falls back to the regular file, which may itself be searched for here.
        if (s.files[k].empty() && bold) s.files[k] = file(false);
        if (s.files[k].empty()) {
            Log::error(
                std::string("font not found: ") + kRegular +
                " (install fonts-nanum, or set LW_FONT to the font file); texts will not show");
        }
    }
    return s.files[k];
}

// The cache keeps ownership of the returned font, so callers must not close it or hold it past
// closeAll(). Null means no file was found, or SDL_ttf or the font failed to start.
TTF_Font* Font::get(int pixelSize, bool bold) {
    FontState& s = fonts();
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    int k = bold ? 1 : 0;
    if (auto it = s.open[k].find(pixelSize); it != s.open[k].end()) return it->second;
    const std::string& f = file(bold);
    if (f.empty()) return nullptr;
    if (!s.ttfReady) {
        if (TTF_Init() != 0) {
            Log::error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
            return nullptr;
        }
        s.ttfReady = true;
    }
    TTF_Font* font = TTF_OpenFont(f.c_str(), pixelSize);
    if (!font) Log::error("cannot open font " + f + ": " + TTF_GetError());
    // A failed open is stored as null too, so it is logged once for this size and weight until
    // closeAll().
    s.open[k][pixelSize] = font;
    return font;
}

int Font::measure(std::string_view text, int pixelSize, bool bold) {
    TTF_Font* f = get(pixelSize, bold);
    if (!f || text.empty()) return 0;
    // SDL_ttf needs a terminated string, which a view into a longer text does not provide.
    std::string t(text);
    int w = 0, h = 0;
    TTF_SizeUTF8(f, t.c_str(), &w, &h);
    return w;
}

int Font::lineSkip(int pixelSize, bool bold) {
    TTF_Font* f = get(pixelSize, bold);
    return f ? TTF_FontLineSkip(f) : pixelSize;
}

// The resulting lines are views into the given text, which must outlive them. A width of 0 or less
// turns wrapping off, leaving only the newline breaks.
void Font::wrap(std::string_view text, int pixelSize, bool bold, int maxWidth,
                std::vector<std::string_view>& lines) {
    lines.clear();
    size_t start = 0;
    // The end position itself is allowed, so empty text gives one empty line and a trailing
    // newline adds another.
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string_view para =
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        if (maxWidth <= 0 || measure(para, pixelSize, bold) <= maxWidth) {
            lines.push_back(para);
        } else {
            // Greedy: take words while the line fits; split a word that fits no line alone.
            size_t lineStart = 0;
            size_t lineEnd = 0;  // end of the last word that fits
            size_t i = 0;
            // With room for five equal characters, "aa bb cc" accepts "aa" and then "aa bb"
            // (lineEnd 5), fails on the third word, emits "aa bb" and resumes at index 6 with
            // "cc".
            while (i < para.size()) {
                size_t wordEnd = para.find(' ', i);
                if (wordEnd == std::string_view::npos) wordEnd = para.size();
                std::string_view candidate = para.substr(lineStart, wordEnd - lineStart);
                if (measure(candidate, pixelSize, bold) <= maxWidth) {
                    lineEnd = wordEnd;
                    i = wordEnd + 1;
                    continue;
                }
                if (lineEnd > lineStart) {
                    lines.push_back(para.substr(lineStart, lineEnd - lineStart));
                    lineStart = lineEnd;
                    // Spaces at the break are dropped, so the next line starts with a word.
                    while (lineStart < para.size() && para[lineStart] == ' ')
                        ++lineStart;
                    lineEnd = lineStart;
                    i = lineStart;
                    continue;
                }
                // A single word wider than the line: break it between characters.
                size_t cut = utf8Next(para, lineStart);
                // The cut starts one character in, so each pass consumes something even when the
                // width is too small for a single character.
                for (size_t n = cut; n < wordEnd; n = utf8Next(para, n)) {
                    size_t next = utf8Next(para, n);
                    if (measure(para.substr(lineStart, next - lineStart), pixelSize, bold) >
                        maxWidth)
                        break;
                    cut = next;
                }
                lines.push_back(para.substr(lineStart, cut - lineStart));
                lineStart = cut;
                lineEnd = lineStart;
                // The rest of the split word is measured again as the start of a new line, and may
                // be joined by the words after it.
                i = lineStart;
            }
            // Emits the last line that fitted; nothing is left when the paragraph ended in skipped
            // spaces or exactly at a cut.
            if (lineStart < para.size()) lines.push_back(para.substr(lineStart));
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
}

// The file paths and SDL_ttf itself are kept, so a later get() simply opens its font again.
void Font::closeAll() {
    FontState& s = fonts();
    for (auto& m : s.open) {
        for (auto& [size, f] : m) {
            if (f) TTF_CloseFont(f);
        }
        m.clear();
    }
}

}  // namespace lw
