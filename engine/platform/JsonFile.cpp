/*
 * Loads JSON in two steps, each of which can fail with its own error: read() fetches the bytes
 * within the size cap and hands them to parse(), which checks nesting and then syntax. On failure
 * `out` keeps its old value.
 */
#include "engine/platform/JsonFile.h"

#include "engine/platform/JsonValue.h"

namespace lw {

bool JsonFile::read(const std::filesystem::path& file, nlohmann::json& out, std::string& error,
                    size_t maxBytes) {
    RegularFile::Contents in = RegularFile::read(file, maxBytes);
    if (!in.ok()) {
        error = file.string() + ": cannot be read: it " + in.problem;
        return false;
    }
    return parse(in.bytes, file.string(), out, error);
}

bool JsonFile::parse(const std::string& text, const std::string& file, nlohmann::json& out,
                     std::string& error) {
    // Runs before the parser, so a document nested too deep is refused without a tree being built:
    // 256 levels pass, 257 do not.
    if (JsonValue::nestsDeeperThan(text, JsonValue::kMaxDepth)) {
        error = file + ": nested deeper than " + std::to_string(JsonValue::kMaxDepth) + " levels";
        return false;
    }
    try {
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        error = file + ": not valid JSON (at byte " + std::to_string(e.byte) + ")";
        return false;
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double is not a syntax error, but still no JSON we can use.
        error = file + ": not valid JSON (" + e.what() + ")";
        return false;
    }
    return true;
}

}  // namespace lw
