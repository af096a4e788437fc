#pragma once
// Files that come from outside (settings, scripts, assets) read safely: regular files only,
// checked before anything blocks, and never more than a size cap.
//
//   RegularFile::Contents c = RegularFile::read(path, RegularFile::kMaxSettingsBytes);
//   if (c.status == RegularFile::Status::Missing) ...;            // no file: start empty
//   else if (!c.ok()) Log::warning(path.string() + " " + c.problem);   // "is not a regular file"
//
// A FIFO, a folder or a device is refused without being opened for reading, so it can neither
// block the program nor feed it without end.
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>

namespace lw {

class RegularFile {
public:
    static constexpr size_t kMiB = size_t{1} << 20;
    /// Stored settings.
    static constexpr size_t kMaxSettingsBytes = kMiB;
    /// Scenario scripts; recordings of long sessions played by hand run to megabytes.
    static constexpr size_t kMaxScriptBytes = 16 * kMiB;
    /// JSON assets: templates, scenes, skeletons, sprite sheets, materials.
    static constexpr size_t kMaxAssetJsonBytes = 16 * kMiB;
    /// Pictures of the data folder and picture assets.
    static constexpr size_t kMaxPictureBytes = 16 * kMiB;

    enum class Status { Read, Missing, NotRegular, TooLarge, Unreadable };
    struct Contents {
        Status status = Status::Missing;
        std::string bytes;
        /// What is wrong, to follow the file's name: "is not a regular file", "is larger than
        /// 1 MiB", "cannot be read (Permission denied)"; empty when read.
        std::string problem;
        bool ok() const { return status == Status::Read; }
    };

    /// Every byte of `file` when it is a regular file of at most `maxBytes` bytes.
    static Contents read(const std::filesystem::path& file, size_t maxBytes);
    /// `file` created or emptied for writing when it is (or will be) a regular file; null, with
    /// the reason in `why` ("it is a FIFO, not a regular file"), when not.
    static std::FILE* openForWriting(const std::filesystem::path& file, std::string* why);
    /// "" when `file` is missing or a regular file; else why it cannot be one ("is a folder").
    static std::string notRegularProblem(const std::filesystem::path& file);
    /// "1 MiB", "512 KiB", "300 bytes".
    static std::string sizeText(size_t bytes);
};

}  // namespace lw
