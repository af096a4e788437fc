/*
 * Keeps downloaded pictures as files whose names come from their links, and reads them back as
 * textures. Every path to the disk goes through fileName(), which turns a link into a checked name
 * or an empty string, and an empty name stops the work before any file is touched. Bytes are
 * decoded once before they are stored and again when they are loaded.
 */
#include "app/info/PictureFiles.h"

#include "app/info/WebTextureCache.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/Http.h"
#include "engine/platform/PngDecoder.h"
#include "engine/platform/PngTexture.h"
#include "engine/render/Texture.h"

namespace lw::app {

namespace {
constexpr float kPollSeconds = 0.01f;
}  // namespace

std::string PictureFiles::imageName(const std::string& url) {
    size_t png = url.find(".png");
    if (png == std::string::npos) return "";
    // Walks back from ".png" to the nearest slash, but keeps what follows the extension:
    // "/folder/a1.png?v=2" gives "a1.png?v=2". Whether such a name is acceptable is left to
    // fileName().
    for (size_t i = png; i-- > 0;) {
        if (url[i] == '/') return url.substr(i + 1);
    }
    return "";
}

std::string PictureFiles::fileName(const std::string& url) {
    std::string name = imageName(url);
    return !name.empty() && DataDir::checkName(name) ? name : std::string();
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
    auto texture = PngTexture::decode(*bytes, name);
    // A stored picture that does not decode would hide its button for ever: fetch it anew.
    if (!texture && DataDir::remove(name))
        Log::warning("the stored picture " + name +
                     " does not decode; removed, to be fetched again");
    return texture;
}

// This decodes the whole picture just to answer, so it costs far more than exists().
bool PictureFiles::usable(const std::string& url) {
    return exists(url) && get_texture(url) != nullptr;
}

// The list is taken by value because the coroutine outlives the call and needs its own copy across
// the waits.
Routine PictureFiles::download(std::vector<std::string> urls) {
    struct Download {
        std::string url, name;
        std::shared_ptr<HttpRequest> req;
    };
    std::vector<Download> downloads;
    for (std::string& url : urls) {
        // The name is worked out first, since `url` is moved from below.
        std::string name = fileName(url);
        if (name.empty()) {
            Log::warning("picture link without a plain file name, not stored: " + url);
            continue;
        }
        auto req = Http::current().get(url, WebTextureCache::pictureLimits());
        downloads.push_back({std::move(url), std::move(name), std::move(req)});
    }
    // All at once, so that a slow picture host delays the menu by one time-out at most.
    auto allDone = [&downloads] {
        for (const Download& d : downloads) {
            if (!d.req->isDone()) return false;
        }
        return true;
    };
    // Nothing is stored until every request is done; with no requests the loop ends without
    // waiting.
    while (!allDone())
        co_await waitSeconds(kPollSeconds);
    for (const Download& d : downloads) {
        if (!d.req->succeeded()) {
            Log::debug(d.url + " : " + d.req->error());
            continue;
        }
        // Decoded before it is stored: a picture that cannot show must not be kept.
        if (!PngDecoder::decode(d.req->body(), d.url)) {
            Log::warning("the picture " + d.url + " is not a PNG that decodes within " +
                         std::to_string(PngDecoder::kMaxSide) + " x " +
                         std::to_string(PngDecoder::kMaxSide) + ", not stored");
            continue;
        }
        // The received bytes are stored, not the decoded pixels. If two links share a file name,
        // the later one in the list is written last.
        DataDir::writeAll(d.name, d.req->body());
    }
}

}  // namespace lw::app
