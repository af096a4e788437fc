#pragma once
// Stored settings: int, float and string values by key, in `prefs.json` in the data folder.
//
// The file is one JSON object from keys to numbers or strings: {"BGM": 1, "Lang": "ko"}.
// Integers are written without a decimal point, floats with one.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"

namespace lw {

class Prefs {
public:
    static constexpr const char* kFileName = "prefs.json";

    /// The settings of this process, read from the data folder on first use.
    static Prefs& get();

    /// Reads `file` (a missing file is an empty store). A damaged file (read, but not an object
    /// of numbers and strings) is moved aside, with a warning naming it, and the store starts
    /// empty. One that cannot be read (not a regular file, over 1 MiB, refused by the system)
    /// is left alone: the store starts empty and save() does not replace it.
    void open(const std::filesystem::path& file);
    /// Re-reads prefs.json from the current data folder.
    void reopen();
    const std::filesystem::path& file() const { return _file; }

    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0) const;
    std::string getString(std::string_view key, std::string_view fallback = "") const;
    void setInt(std::string_view key, int v);
    void setFloat(std::string_view key, float v);
    void setString(std::string_view key, std::string_view v);
    bool has(std::string_view key) const;
    void remove(std::string_view key);
    void clear();

    /// Writes the file atomically: a crash at any point leaves the old file or the new one.
    /// Values the file holds already are not written again (true). Returns false (and logs)
    /// when it cannot be written, or when open() could not read it; false without a word when
    /// its folder cannot be written (the data folder said so once).
    bool save();
    /// Test hook: runs after the temporary file is written and before it replaces the old one;
    /// returning false stops the save there, as a crash would.
    std::function<bool()> beforeReplace;
    /// Raised after each successful save.
    Event<> saved;

    const nlohmann::json& values() const { return _values; }
    /// True when the file exists but could not be read; saves then leave it alone.
    bool unreadable() const { return _unreadable; }

private:
    void ensureOpen() const;
    std::filesystem::path _file;
    nlohmann::json _values = nlohmann::json::object();
    // What the file holds: the values read or last saved.
    nlohmann::json _stored = nlohmann::json::object();
    bool _open = false;
    bool _memoryOnly = false;
    bool _unreadable = false;
};

}  // namespace lw
