#pragma once
// The per-user data folder: stored settings, cached pictures.
//
// Files in it are reached by plain names only ("icon_12.png"): no separators, no "..", no
// leading dot, no control characters, at most kMaxNameLength bytes. Any other name is refused
// with a warning, so a name that came from outside can never reach a file elsewhere.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lw {

class DataDir {
public:
    static constexpr size_t kMaxNameLength = 128;

    /// The folder in use: the one set, or the platform's per-user data folder for the app.
    static const std::filesystem::path& path();
    /// Uses `dir` from now on (created when missing). A folder that cannot be made or written
    /// is one warning; nothing is written to it that run.
    static void set(const std::filesystem::path& dir);
    /// True when the folder in use exists and can be written.
    static bool writable();
    /// "" when `dir` is a folder this process can write; else why not ("is a file").
    static std::string folderProblem(const std::filesystem::path& dir);
    /// The platform's per-user data folder for this app ($XDG_DATA_HOME/littlewheels and the like).
    static std::filesystem::path platformDefault();

    /// True when `name` is a plain file name of the folder; otherwise false, with a warning.
    static bool checkName(std::string_view name);
    /// True when the folder holds a regular file `name` (false, with a warning, for a bad name).
    static bool exists(std::string_view name);
    /// Every byte of file `name`; nothing when the name is refused, the file is missing, is not
    /// a regular file, is over 16 MiB or cannot be read (with a warning unless simply missing).
    static std::optional<std::vector<uint8_t>> readAll(std::string_view name);
    /// Creates or replaces file `name` with `bytes`, atomically: a crash leaves the old file
    /// or the new one, never a part. False (and logged) when refused or not written; false
    /// without a word when the folder cannot be written (set() said so once).
    static bool writeAll(std::string_view name, std::span<const uint8_t> bytes);

    /// Removes file `name`; false when refused or when there was none to remove.
    static bool remove(std::string_view name);
    /// Writes `bytes` to a temporary file beside `file` whose name no other writer uses (two
    /// processes may save the same file at once), flushes it to disk, then renames it over
    /// `file`. `beforeReplace` (a test hook) runs between the two; returning false stops there,
    /// as a crash would.
    static bool writeFileAtomic(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                                const std::function<bool()>& beforeReplace = {});
    /// The temporary name of one write of `file`: ".NAME.PID-N.tmp" beside it, unique within the
    /// process and across processes.
    static std::filesystem::path temporaryName(const std::filesystem::path& file);
    /// Removes the temporary files of `file` that writers which have ended left behind.
    static void removeStaleTemporaries(const std::filesystem::path& file);
};

}  // namespace lw
