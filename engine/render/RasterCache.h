#pragma once
// Rasterised SVG pictures kept on disk, so that a second start and a second game load skip
// rasterising. Entries are keyed by the SVG file's content and the density, so an edited picture
// or a new screen density simply misses.
//
// Folder: $XDG_CACHE_HOME/littlewheels/raster, else ~/.cache/littlewheels/raster (setFolder for
// tests; an empty folder turns the cache off). One file per entry, "<content key>-<density>.lwr":
// a header (magic, format version, the rasteriser's version, the content's hashes and size, the
// density, the pixel size, the pixels' checksum) and the pixels, zlib-compressed. An entry that
// is short, damaged, foreign (another content, density or rasteriser) or unreadable is a miss,
// and the fresh raster is written over it. Writes go to a temporary file renamed into place, so
// a reader never sees half an entry and two programs never spoil each other's.
//
// Safe to call from the loader's workers: nothing here logs or touches the engine.
#include <filesystem>
#include <string_view>

struct SDL_Surface;

namespace lw {

class RasterCache {
public:
    /// The entries' folder; empty turns the cache off.
    static void setFolder(const std::filesystem::path& folder);
    /// The folder in use (the default until set).
    static std::filesystem::path folder();
    /// The default: $XDG_CACHE_HOME/littlewheels/raster or ~/.cache/littlewheels/raster, or empty.
    static std::filesystem::path defaultFolder();

    /// The cached raster of `svg` at `density` as a new RGBA32 surface; null on a miss.
    static SDL_Surface* read(std::string_view svg, float density);
    /// Stores `raster` (RGBA32) as the raster of `svg` at `density`; false when it cannot.
    static bool write(std::string_view svg, float density, const SDL_Surface& raster);
    /// The file an entry is kept in (empty when the cache is off).
    static std::filesystem::path entryFile(std::string_view svg, float density);
};

}  // namespace lw
