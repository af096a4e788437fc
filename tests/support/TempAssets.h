/*
 * Creates a uniquely named folder on construction and deletes it with everything in it on
 * destruction. TempAssets adds to this by pointing the shared Resources root at the folder while
 * it lives, so two alive at once would compete for that one root.
 */
#pragma once
// A throw-away resource root (and data folder) for one test.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "engine/resources/Resources.h"

namespace lw::testing {

class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        // The process id separates test programs running side by side, and the counter separates
        // folders within one process.
        _path = std::filesystem::temp_directory_path() /
                ("lw_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // A process id can recur, so leftovers under the same name are cleared first.
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload keeps a failed delete from throwing out of the destructor.
        std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return _path; }
    /// Writes `text` to `relative` (folders created).
    std::filesystem::path write(std::string_view relative, std::string_view text) const {
        std::filesystem::path p = _path / std::string(relative);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

private:
    std::filesystem::path _path;
};

/// A temporary folder used as the resource root while alive.
class TempAssets : public TempDir {
public:
    TempAssets() { Resources::setRoot(path()); }
    ~TempAssets() { Resources::setRoot("assets"); }
    std::filesystem::path add(std::string_view relative, std::string_view text) const {
        auto p = write(relative, text);
        Resources::refresh();
        return p;
    }
};

}  // namespace lw::testing
