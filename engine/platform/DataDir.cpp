#include "engine/platform/DataDir.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"

namespace lw {

namespace fs = std::filesystem;

namespace {
constexpr const char* kAppFolder = "littlewheels";

fs::path& current() {
    static fs::path p;
    return p;
}

void ensure(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) Log::warning("cannot create the data folder " + dir.string() + ": " + ec.message());
}
}  // namespace

fs::path DataDir::platformDefault() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return fs::path(xdg) / kAppFolder;
    if (const char* home = std::getenv("HOME"); home && *home) {
        return fs::path(home) / ".local" / "share" / kAppFolder;
    }
    return fs::temp_directory_path() / kAppFolder;
}

const fs::path& DataDir::path() {
    if (current().empty()) {
        current() = platformDefault();
        ensure(current());
    }
    return current();
}

void DataDir::set(const fs::path& dir) {
    current() = dir;
    ensure(dir);
}

}  // namespace lw
