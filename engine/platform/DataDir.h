#pragma once
// The per-user data folder: stored settings, cached pictures.
#include <filesystem>

namespace lw {

class DataDir {
public:
    /// The folder in use: the one set, or the platform's per-user data folder for the app.
    static const std::filesystem::path& path();
    /// Uses `dir` from now on (created when missing).
    static void set(const std::filesystem::path& dir);
    /// The platform's per-user data folder for this app ($XDG_DATA_HOME/littlewheels and the like).
    static std::filesystem::path platformDefault();
};

}  // namespace lw
