/*
 * Keeps settings as a JSON object in memory and writes them out only on save(). open() picks the
 * mode the rest depends on: a normal store, one that lives in memory because its folder cannot be
 * written, or one whose file could not be read and must not be replaced. The other calls open the
 * default file on first use. _stored mirrors the file, which lets save() skip a write that would
 * change nothing.
 */
#include "engine/platform/Prefs.h"

#include <span>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/JsonValue.h"
#include "engine/platform/RegularFile.h"

namespace lw {

namespace fs = std::filesystem;
using json = nlohmann::json;

Prefs& Prefs::get() {
    static Prefs prefs;
    return prefs;
}

void Prefs::ensureOpen() const {
    // Getters are const but may be the first call made, hence the cast. After an explicit open()
    // of another file _open is set, so that file stays in use.
    if (!_open) const_cast<Prefs*>(this)->reopen();
}

void Prefs::reopen() {
    open(DataDir::path() / kFileName);
}

namespace {
bool validStore(const json& j) {
    if (!j.is_object()) return false;
    for (auto& [k, v] : j.items()) {
        if (!v.is_number() && !v.is_string()) return false;
    }
    return true;
}

// Finds the first free name, so earlier damaged copies are kept: prefs.json.damaged, then
// prefs.json.damaged-2, prefs.json.damaged-3 and so on.
fs::path asideName(const fs::path& file) {
    std::error_code ec;
    for (int i = 1;; ++i) {
        fs::path p = file;
        p += ".damaged" + (i == 1 ? std::string() : "-" + std::to_string(i));
        if (!fs::exists(p, ec)) return p;
    }
}
}  // namespace

void Prefs::open(const fs::path& file) {
    // All state is reset before the file is looked at, so every early return below leaves an
    // empty, usable store.
    _file = file;
    _open = true;
    _unreadable = false;
    _values = json::object();
    _stored = json::object();
    // The data folder has said once that it cannot be written; the store lives in memory.
    _memoryOnly = !DataDir::folderProblem(file.parent_path()).empty();
    if (!_memoryOnly) DataDir::removeStaleTemporaries(file);
    RegularFile::Contents in = RegularFile::read(file, RegularFile::kMaxSettingsBytes);
    // A missing file is an ordinary first start. A memory-only store ignores other read failures
    // as well, since it would not write to the file anyway.
    if (in.status == RegularFile::Status::Missing || (_memoryOnly && !in.ok())) return;
    if (!in.ok()) {
        // Not ours to judge or replace: it may be fine once the reason is fixed.
        _unreadable = true;
        Log::warning("stored settings in " + file.string() + " " + in.problem +
                     "; left as they are, this run starts from defaults and saves nothing");
        return;
    }
    // Settings are flat: a deeply nested file is damaged, and is not walked.
    json j = JsonValue::nestsDeeperThan(in.bytes, JsonValue::kMaxDepth)
                 ? json(nullptr)
                 : json::parse(in.bytes, nullptr, false);
    // parse() is told not to throw, so bad syntax arrives as a discarded value; the null that
    // stands for too deep nesting fails validStore() because it is not an object.
    if (!j.is_discarded() && validStore(j)) {
        _values = std::move(j);
        _stored = _values;
        return;
    }
    std::error_code ec;
    fs::path aside = asideName(file);
    fs::rename(file, aside, ec);
    if (ec) {
        Log::warning("stored settings in " + file.string() +
                     " are damaged and cannot be moved aside (" + ec.message() +
                     "); starting from defaults");
    } else {
        Log::warning("stored settings in " + file.string() + " are damaged; kept as " +
                     aside.string() + ", starting from defaults");
    }
}

int Prefs::getInt(std::string_view key, int fallback) const {
    ensureOpen();
    auto it = _values.find(key);
    // Stricter than getFloat(): a stored 1.0 is a float to JSON and gives the fallback here, while
    // getFloat() accepts a stored integer 1.
    if (it == _values.end() || !it->is_number_integer()) return fallback;
    return it->get<int>();
}

float Prefs::getFloat(std::string_view key, float fallback) const {
    ensureOpen();
    auto it = _values.find(key);
    if (it == _values.end() || !it->is_number()) return fallback;
    return it->get<float>();
}

std::string Prefs::getString(std::string_view key, std::string_view fallback) const {
    ensureOpen();
    auto it = _values.find(key);
    if (it == _values.end() || !it->is_string()) return std::string(fallback);
    return it->get<std::string>();
}

void Prefs::setInt(std::string_view key, int v) {
    ensureOpen();
    _values[std::string(key)] = v;
}

void Prefs::setFloat(std::string_view key, float v) {
    ensureOpen();
    // Widening to double loses nothing, so the narrowing in getFloat() gives back the same float.
    _values[std::string(key)] = static_cast<double>(v);
}

void Prefs::setString(std::string_view key, std::string_view v) {
    ensureOpen();
    _values[std::string(key)] = std::string(v);
}

bool Prefs::has(std::string_view key) const {
    ensureOpen();
    return _values.contains(key);
}

void Prefs::remove(std::string_view key) {
    ensureOpen();
    _values.erase(std::string(key));
}

void Prefs::clear() {
    ensureOpen();
    _values = json::object();
}

bool Prefs::save() {
    ensureOpen();
    // What the file holds already is not written again.
    if (_values == _stored) return true;
    // Reached only with changes pending: an unchanged store has already returned true, even in
    // memory-only or unreadable mode.
    if (_memoryOnly) return false;
    if (_unreadable) {
        Log::warning("stored settings not saved: " + _file.string() +
                     " could not be read and is left as it is");
        return false;
    }
    std::string text = _values.dump(2) + "\n";
    std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    if (!DataDir::writeFileAtomic(_file, bytes, beforeReplace)) return false;
    // Updated only once the new file is in place. After a failed write the two still differ, so
    // the next save() tries again. It also comes before the event, so a listener that calls save()
    // finds nothing left to write.
    _stored = _values;
    saved.invoke();
    return true;
}

}  // namespace lw
