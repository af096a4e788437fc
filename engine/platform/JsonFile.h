#pragma once
// JSON files read whole and within limits: templates, scenes, skeletons, sprite sheets,
// materials. The file is a regular file of at most the cap, nested at most JsonValue::kMaxDepth
// levels, and valid JSON; otherwise the error names the file and says which rule it broke.
//
//   nlohmann::json j;
//   std::string error;
//   if (!JsonFile::read(path, j, error)) return fail(error);   // "a.json: nested deeper ..."
#include <cstddef>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/RegularFile.h"

namespace lw {

class JsonFile {
public:
    /// Reads and parses `file` into `out`; false with `error` (starting with the file) when it
    /// is missing, not a regular file, over `maxBytes`, nested too deep or not JSON.
    static bool read(const std::filesystem::path& file, nlohmann::json& out, std::string& error,
                     size_t maxBytes = RegularFile::kMaxAssetJsonBytes);
    /// The same checks for `text` already read from `file` (named in the error).
    static bool parse(const std::string& text, const std::string& file, nlohmann::json& out,
                      std::string& error);
};

}  // namespace lw
