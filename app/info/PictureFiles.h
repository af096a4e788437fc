#pragma once
// Promotion and notice pictures kept as files in the data folder, named after their link.
//
// A link names its file through imageName (Util::get_img_name); only a plain file name counts,
// so a link such as "http://h/a.png/../../x" has no file: it is never read or written.
#include <memory>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"

namespace lw {
class Texture;
}

namespace lw::app {

class PictureFiles {
public:
    /// The name of a ".png" link: all after the last "/" before its first ".png" ("" when there
    /// is no ".png" or no "/" before it). "http://h/folder/a1.png" names "a1.png".
    static std::string imageName(const std::string& url);
    /// The file name of `url`, or "" when it has none that is a plain file name.
    static std::string fileName(const std::string& url);
    /// True when the picture of `url` is stored.
    static bool exists(const std::string& url);
    /// The stored picture of `url` as a texture at its own size; null when missing or not a PNG
    /// (a stored file that does not decode is removed, so that it is fetched again).
    static std::shared_ptr<Texture> get_texture(const std::string& url);
    /// True when the picture of `url` is stored and decodes (a broken one is removed).
    static bool usable(const std::string& url);
    /// Downloads every link of `urls` at once and stores each under its file name. Nothing is
    /// written for a link without a file name, a failed request or bytes that do not decode as
    /// a PNG of at most PngDecoder::kMaxSide on each side.
    static Routine download(std::vector<std::string> urls);
};

}  // namespace lw::app
