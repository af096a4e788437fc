/*
 * Stores rasterised pixels on disk and loads them back. Both directions build a Key from the SVG
 * bytes and the density, derive the file name from it and share one byte layout: write() appends
 * fields through header(), and read() takes them from fixed offsets. A failed step ends as a null
 * or false result without a message. The folder is shared between threads under a mutex, and an
 * atomic counter keeps temporary names apart.
 */
#include "engine/render/RasterCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>
#include <zlib.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/platform/RegularFile.h"

namespace lw {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[8] = {'L', 'W', 'R', 'A', 'S', 'T', 'E', 'R'};
constexpr uint32_t kFormatVersion = 1;
// The sum of what header() appends: 8 bytes of magic, three 8 byte values and seven 4 byte values.
// A changed field also changes the offsets in read() and calls for a new kFormatVersion.
constexpr size_t kHeaderBytes = 60;
// Larger than any raster the renderer takes (4096 x 4096), compressed or not.
constexpr uint32_t kMaxSide = 16384;
constexpr size_t kMaxEntryBytes = 96 * RegularFile::kMiB;
constexpr float kDensityUnits = 1000.0f;
constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

struct State {
    std::mutex mutex;
    // Unset means that folder() still has to fill in the default; set but empty means the cache is
    // off.
    std::optional<fs::path> folder;
};

// Never destroyed: a loader's worker may still be reading an entry while the program exits.
State& state() {
    static auto* s = new State;
    return *s;
}

uint64_t fnv1a(std::string_view bytes) {
    uint64_t h = kFnvOffset;
    for (unsigned char c : bytes) {
        // The byte goes in before the multiplication, as FNV-1a requires. Swapping the two steps
        // would change the names and make existing entries miss.
        h ^= c;
        h *= kFnvPrime;
    }
    return h;
}

uint32_t crcOf(const void* data, size_t size) {
    uLong crc = crc32(0L, Z_NULL, 0);
    const auto* p = static_cast<const Bytef*>(data);
    // zlib takes sizes as uInt: feed large buffers in pieces.
    constexpr size_t kPiece = size_t{1} << 30;
    while (size > 0) {
        const size_t n = std::min(size, kPiece);
        crc = crc32(crc, p, static_cast<uInt>(n));
        p += n;
        size -= n;
    }
    return static_cast<uint32_t>(crc);
}

uint32_t rasteriserVersion() {
    const SDL_version* v = IMG_Linked_Version();
    // Minor and patch take two decimal digits each, so 2.6.3 becomes 20603. A different SDL_image
    // therefore makes older entries miss.
    return static_cast<uint32_t>(v->major) * 10000u + static_cast<uint32_t>(v->minor) * 100u +
           static_cast<uint32_t>(v->patch);
}

uint32_t densityKey(float density) {
    // Thousandths give a whole number to compare and to name files by: 1.25 becomes 1250.
    return static_cast<uint32_t>(std::lround(density * kDensityUnits));
}

/// What identifies an entry: the header's first 44 bytes.
struct Key {
    uint64_t fnv = 0;
    uint32_t crc = 0;
    uint64_t size = 0;
    uint32_t density = 0;
};

Key keyOf(std::string_view svg, float density) {
    return {fnv1a(svg), crcOf(svg.data(), svg.size()), svg.size(), densityKey(density)};
}

void put32(std::string& out, uint32_t v) {
    // The lowest byte goes first whatever the machine's own order: 0x0102 is stored as 02 01 00
    // 00.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xffu));
}

void put64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xffu));
}

uint64_t get(const std::string& in, size_t at, int bytes) {
    uint64_t v = 0;
    // Without the cast to unsigned char, a byte such as 0xff could sign-extend over the higher
    // ones. The caller must make sure that the range lies inside the string.
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}

std::string header(const Key& k, uint32_t w, uint32_t h, uint32_t pixelCrc, uint64_t packed) {
    // The length is passed because kMagic has no terminating zero.
    std::string out(kMagic, sizeof kMagic);
    put32(out, kFormatVersion);
    put32(out, rasteriserVersion());
    put64(out, k.fnv);
    put32(out, k.crc);
    put64(out, k.size);
    put32(out, k.density);
    put32(out, w);
    put32(out, h);
    put32(out, pixelCrc);
    put64(out, packed);
    return out;
}

std::string entryName(const Key& k) {
    char name[64];
    // The rasteriser's version is left out of the name, so an outdated entry is found, rejected by
    // its header and then replaced under the same name.
    std::snprintf(name, sizeof name, "%016llx%08x-%u.lwr", static_cast<unsigned long long>(k.fnv),
                  k.crc, k.density);
    return name;
}

}  // namespace

fs::path RasterCache::defaultFolder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // A relative path is passed over, since it would move the cache with the working directory.
    if (xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "littlewheels" / "raster";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".cache" / "littlewheels" / "raster";
    return {};
}

void RasterCache::setFolder(const fs::path& folder) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().folder = folder;
}

fs::path RasterCache::folder() {
    std::lock_guard<std::mutex> lock(state().mutex);
    if (!state().folder) state().folder = defaultFolder();
    return *state().folder;
}

fs::path RasterCache::entryFile(std::string_view svg, float density) {
    fs::path dir = folder();
    if (dir.empty()) return {};
    return dir / entryName(keyOf(svg, density));
}

SDL_Surface* RasterCache::read(std::string_view svg, float density) {
    const fs::path dir = folder();
    if (dir.empty()) return nullptr;
    const Key k = keyOf(svg, density);
    RegularFile::Contents c = RegularFile::read(dir / entryName(k), kMaxEntryBytes);
    // This length test must precede the get() calls, which do not check bounds.
    if (!c.ok() || c.bytes.size() < kHeaderBytes) return nullptr;
    const std::string& in = c.bytes;
    if (std::memcmp(in.data(), kMagic, sizeof kMagic) != 0) return nullptr;
    if (get(in, 8, 4) != kFormatVersion || get(in, 12, 4) != rasteriserVersion()) return nullptr;
    if (get(in, 16, 8) != k.fnv || get(in, 24, 4) != k.crc || get(in, 28, 8) != k.size ||
        get(in, 36, 4) != k.density) {
        return nullptr;
    }
    const auto w = static_cast<uint32_t>(get(in, 40, 4));
    const auto h = static_cast<uint32_t>(get(in, 44, 4));
    const auto pixelCrc = static_cast<uint32_t>(get(in, 48, 4));
    const uint64_t packed = get(in, 52, 8);
    // The sides are limited before they size a buffer, and the packed length must match the rest
    // of the file exactly, which catches truncated entries and trailing bytes.
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || packed != in.size() - kHeaderBytes)
        return nullptr;
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    std::vector<unsigned char> pixels(rowBytes * h);
    uLongf unpacked = static_cast<uLongf>(pixels.size());
    if (uncompress(pixels.data(), &unpacked,
                   reinterpret_cast<const Bytef*>(in.data() + kHeaderBytes),
                   static_cast<uLong>(packed)) != Z_OK ||
        unpacked != pixels.size() || crcOf(pixels.data(), pixels.size()) != pixelCrc) {
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(w), static_cast<int>(h), 32,
                                                    SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (uint32_t y = 0; y < h; ++y) {
        // Copied row by row, because the surface's pitch may be larger than the bytes of one row.
        std::memcpy(static_cast<unsigned char*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                    pixels.data() + y * rowBytes, rowBytes);
    }
    return s;
}

bool RasterCache::write(std::string_view svg, float density, const SDL_Surface& raster) {
    const fs::path dir = folder();
    if (dir.empty() || raster.format->format != SDL_PIXELFORMAT_RGBA32 || raster.w <= 0 ||
        raster.h <= 0) {
        return false;
    }
    const Key k = keyOf(svg, density);
    const size_t rowBytes = static_cast<size_t>(raster.w) * 4;
    std::vector<unsigned char> pixels(rowBytes * static_cast<size_t>(raster.h));
    for (int y = 0; y < raster.h; ++y) {
        std::memcpy(pixels.data() + static_cast<size_t>(y) * rowBytes,
                    static_cast<const unsigned char*>(raster.pixels) +
                        static_cast<size_t>(y) * raster.pitch,
                    rowBytes);
    }
    // compressBound gives the worst case; compress2 then lowers packedSize to the real length, and
    // that is what the header and the file use.
    uLongf packedSize = compressBound(static_cast<uLong>(pixels.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, pixels.data(), static_cast<uLong>(pixels.size()),
                  Z_BEST_SPEED) != Z_OK) {
        return false;
    }
    const std::string head =
        header(k, static_cast<uint32_t>(raster.w), static_cast<uint32_t>(raster.h),
               crcOf(pixels.data(), pixels.size()), packedSize);
    std::error_code ec;
    fs::create_directories(dir, ec);
    static std::atomic<unsigned> counter{0};
    const fs::path target = dir / entryName(k);
    // Kept in the target's folder so that the rename stays within one file system. The process id
    // separates programs, the counter separates threads of this one.
    const fs::path temp = dir / ("." + entryName(k) + "." + std::to_string(::getpid()) + "-" +
                                 std::to_string(counter++) + ".tmp");
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(head.data(), 1, head.size(), f) == head.size() &&
              std::fwrite(packed.data(), 1, packedSize, f) == packedSize;
    // fclose stands first so that it runs after a short write too. Its result counts because
    // buffered data may fail to reach the disk only then.
    ok = std::fclose(f) == 0 && ok;
    // rename sets ec afresh, so an error left over from create_directories does not count against
    // a successful write.
    if (ok) fs::rename(temp, target, ec);
    if (!ok || ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace lw
