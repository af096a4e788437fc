/*
 * Keeps downloaded PNG pictures in the data directory under a name taken from their link. Storing
 * and reading both go through fileName, so they agree on the name, and links that yield the same
 * name share one file.
 */
#include "app/menu/PictureFiles.h"

#include "app/core/Util.h"
#include "app/menu/WebTextureCache.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/Http.h"
#include "engine/platform/PngDecoder.h"
#include "engine/render/Texture.h"

namespace lw::app {

namespace {
constexpr float kPollSeconds = 0.01f;

// Accepts a bare file name: separators would lead into another directory, and the leading-dot test
// also rules out "..". The cast matters where char is signed, as bytes of non-ASCII letters would
// be negative and count as control characters.
bool plainName(const std::string& name) {
    if (name.empty() || name.size() > DataDir::kMaxNameLength || name.front() == '.') return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    }
    return true;
}
}  // namespace

std::string PictureFiles::fileName(const std::string& url) {
    std::string name = Util::get_img_name(url);
    return plainName(name) ? name : std::string();
}

bool PictureFiles::exists(const std::string& url) {
    std::string name = fileName(url);
    return !name.empty() && DataDir::exists(name);
}

std::shared_ptr<Texture> PictureFiles::get_texture(const std::string& url) {
    std::string name = fileName(url);
    if (name.empty()) return nullptr;
    std::optional<std::vector<uint8_t>> bytes = DataDir::readAll(name);
    if (!bytes) return nullptr;
    return textureFromPng(*bytes, name);
}

// The link is taken by value so that the coroutine owns it across its waits.
Routine PictureFiles::download(std::string url) {
    const std::string name = fileName(url);
    if (name.empty()) {
        Log::warning("picture link without a plain file name, not stored: " + url);
        co_return;
    }
    auto req = Http::current().get(url, WebTextureCache::pictureLimits());
    while (!req->isDone())
        co_await waitSeconds(kPollSeconds);
    if (!req->succeeded()) {
        Log::debug(url + " : " + req->error());
        co_return;
    }
    // The size is checked before writing, so a body that is no PNG or is too large never reaches
    // the disk.
    std::optional<PngDecoder::Size> size = PngDecoder::readSize(req->body());
    if (!size || size->width <= 0 || size->height <= 0 || size->width > PngDecoder::kMaxSide ||
        size->height > PngDecoder::kMaxSide) {
        Log::warning("the picture " + url + " is not a PNG of an allowed size, not stored");
        co_return;
    }
    DataDir::writeAll(name, req->body());
}

}  // namespace lw::app
