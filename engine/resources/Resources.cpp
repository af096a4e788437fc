/*
 * Turns a type and a resource path into a cached, type-erased asset. A load makes a key from both,
 * tries the cache, then finds the file in an index built on first use, runs the loader registered
 * for the type and stores the result under the key. A prefetch does the same lookup early and
 * parks a job under that key, where the load picks it up and passes it to the loader. Everything
 * shares one State without a lock, so calls belong on one thread, and a type's loader must be
 * registered before its assets are asked for.
 */
#include "engine/resources/Resources.h"

#include <algorithm>
#include <system_error>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/FrameTiming.h"
#include "engine/core/Log.h"
#include "engine/resources/AssetLoader.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw {

namespace fs = std::filesystem;

namespace {

struct LoaderEntry {
    std::vector<std::string> exts;
    Resources::Loader fn;
};

struct PrefetchEntry {
    Resources::PrefetchJob job;
    Resources::Prefetched arrived;
};

// One stem can have several of these, one for each file that differs in extension or in letter
// case.
struct IndexedFile {
    fs::path file;
    std::string ext;
    std::string stored;  // the resource path as spelled on disk
};

struct State {
    fs::path root = "assets";
    bool indexed = false;
    // normalised path without extension -> the files with that stem
    std::unordered_map<std::string, std::vector<IndexedFile>> index;
    // normalised folder -> stored resource paths directly inside it
    std::unordered_map<std::string, std::vector<std::string>> folders;
    std::unordered_map<std::type_index, LoaderEntry> loaders;
    std::unordered_map<std::string, std::shared_ptr<void>> cache;  // type name + '|' + path
    std::unordered_map<std::type_index, PrefetchEntry> prefetchers;
    // Prefetch jobs not yet taken by a load, by cache key.
    std::unordered_map<std::string, std::shared_ptr<LoadJob>> prefetched;
    // Counted apart from the map above: an entry leaves the map when a load takes it, while this
    // drops when the hand-over callback runs.
    size_t inFlight = 0;      // prefetch jobs not yet handed over
    uint64_t generation = 0;  // hand-overs of jobs from before a clear are ignored
};

// A function-local static is built on first call, so loaders can register from static initialisers
// in other source files.
State& state() {
    static State s;
    return s;
}

// Folds ASCII letters alone and ignores the locale; the bytes of UTF-8 characters pass through
// unchanged.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

void buildIndex() {
    State& s = state();
    s.index.clear();
    s.folders.clear();
    // Set before the directory check, so a missing root gives an empty index that is not scanned
    // again on every lookup.
    s.indexed = true;
    std::error_code ec;
    if (!fs::is_directory(s.root, ec)) return;
    // increment() overwrites ec, so a failure on one entry skips that entry, while a failure to
    // open or advance ends the walk without throwing.
    for (auto it = fs::recursive_directory_iterator(
             s.root, fs::directory_options::follow_directory_symlink, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        fs::path rel = fs::relative(it->path(), s.root, ec);
        if (ec) continue;
        std::string ext = lower(rel.extension().string());
        fs::path stem = rel;
        // Drops the last extension alone: "UI/Menu.v2.json" gets the stem "UI/Menu.v2" and the
        // extension ".json".
        stem.replace_extension();
        std::string stored = stem.generic_string();
        s.index[lower(stored)].push_back({it->path(), ext, stored});
        std::string folder = lower(stem.parent_path().generic_string());
        auto& list = s.folders[folder];
        // Logo.png and Logo.json share one stored path, which list() should give once.
        if (std::find(list.begin(), list.end(), stored) == list.end()) list.push_back(stored);
    }
    // Directory iteration has no fixed order; sorting makes list() repeatable.
    for (auto& [k, v] : s.folders)
        std::sort(v.begin(), v.end());
}

// The pointer is good until the next buildIndex(), which clears the map it points into.
const std::vector<IndexedFile>* findStem(std::string_view path) {
    State& s = state();
    if (!s.indexed) buildIndex();
    auto it = s.index.find(normaliseResourcePath(path));
    return it == s.index.end() ? nullptr : &it->second;
}

}  // namespace

std::string normaliseResourcePath(std::string_view path) {
    // Backslashes are turned before the ends are trimmed, so "\UI\Logo\" becomes "ui/logo".
    // Doubled slashes inside the path and ".." stay as they are.
    std::string out = lower(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    while (!out.empty() && out.front() == '/')
        out.erase(out.begin());
    while (!out.empty() && out.back() == '/')
        out.pop_back();
    return out;
}

uint64_t detail::currentFrame() {
    Engine* e = Engine::currentOrNull();
    return e ? e->time().frameCount : 0;
}

namespace {
// The type is part of the key because one path can name assets of several kinds.
std::string cacheKey(std::type_index type, std::string_view path) {
    return std::string(type.name()) + '|' + normaliseResourcePath(path);
}

void forgetPrefetches() {
    State& s = state();
    for (auto& [key, job] : s.prefetched)
        AssetLoader::cancel(*job);
    s.prefetched.clear();
    s.inFlight = 0;
    // A callback that still arrives for a dropped job sees another number and returns before it
    // decrements inFlight, which has just been reset to 0 and would wrap.
    ++s.generation;
}
}  // namespace

void Resources::setRoot(const fs::path& root) {
    State& s = state();
    s.root = root;
    s.indexed = false;
    s.cache.clear();
    forgetPrefetches();
}

const fs::path& Resources::root() {
    return state().root;
}

// The next lookup rebuilds the index. Cached assets stay, so a changed file is not loaded again by
// this.
void Resources::refresh() {
    state().indexed = false;
}

void Resources::addLoader(std::type_index type, std::vector<std::string> exts, Loader fn) {
    // locate() compares extensions exactly, and the index holds them in lower case.
    for (auto& e : exts)
        e = lower(e);
    state().loaders[type] = {std::move(exts), std::move(fn)};
}

bool Resources::hasLoader(std::type_index type) {
    return state().loaders.count(type) > 0;
}

void Resources::addPrefetch(std::type_index type, PrefetchJob job, Prefetched arrived) {
    state().prefetchers[type] = {std::move(job), std::move(arrived)};
}

void Resources::prefetch(std::type_index type, std::string_view path) {
    State& s = state();
    auto pit = s.prefetchers.find(type);
    auto lit = s.loaders.find(type);
    if (pit == s.prefetchers.end() || lit == s.loaders.end()) return;
    std::string key = cacheKey(type, path);
    if (s.cache.count(key) || s.prefetched.count(key)) return;
    // The loader's own extension list is used, so the job reads the file that the load would
    // choose.
    auto file = locate(path, lit->second.exts);
    if (!file) return;
    std::shared_ptr<LoadJob> job = pit->second.job(*file);
    if (!job) return;
    s.prefetched.emplace(std::move(key), job);
    ++s.inFlight;
    // Taken before the call, since job may already be moved from when the lambda's captures are
    // evaluated.
    LoadJob* raw = job.get();
    // A load takes it as early as the next frame: it goes before pixels and samples.
    AssetLoader::submit(
        std::move(job),
        [raw, type, generation = s.generation] {
            State& st = state();
            if (st.generation != generation) return;
            --st.inFlight;
            auto it = st.prefetchers.find(type);
            if (it != st.prefetchers.end() && it->second.arrived) it->second.arrived(*raw);
        },
        AssetLoader::Urgency::Soon);
}

size_t Resources::prefetchesInFlight() {
    return state().inFlight;
}

std::optional<ResourceFile> Resources::locate(std::string_view path,
                                              const std::vector<std::string>& exts) {
    const auto* files = findStem(path);
    if (!files) return std::nullopt;
    // Extensions form the outer loop so that preference beats disk order: with {".png", ".jpg"}
    // the png wins even if the jpg was indexed first.
    for (const std::string& ext : exts) {
        for (const IndexedFile& f : *files) {
            if (f.ext == ext) return ResourceFile{std::string(path), f.file, f.ext, nullptr};
        }
    }
    return std::nullopt;
}

std::optional<ResourceFile> Resources::locate(std::type_index type, std::string_view path) {
    auto it = state().loaders.find(type);
    if (it == state().loaders.end()) return std::nullopt;
    return locate(path, it->second.exts);
}

namespace {
std::vector<std::string>& loadingStack() {
    static std::vector<std::string> s;
    return s;
}
}  // namespace

const std::vector<std::string>& Resources::loadingFiles() {
    return loadingStack();
}

std::shared_ptr<void> Resources::loadErased(std::type_index type, std::string_view path,
                                            bool warnIfMissing, const std::string& referrer) {
    State& s = state();
    auto lit = s.loaders.find(type);
    if (lit == s.loaders.end()) {
        Log::error(std::string("no loader for the kind of resource asked for at \"") +
                   std::string(path) + "\"");
        return nullptr;
    }
    std::string key = cacheKey(type, path);
    if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
    auto file = locate(path, lit->second.exts);
    if (!file) {
        if (warnIfMissing) {
            // An explicit referrer comes first, then the innermost file being loaded, then no name
            // at all.
            const std::string& by = !referrer.empty()        ? referrer
                                    : loadingStack().empty() ? std::string()
                                                             : loadingStack().back();
            Log::warning("resource not found: " + std::string(path) +
                         (by.empty() ? "" : " (asked for by " + by + ")"));
        }
        // A miss is not cached, so a later call looks again and finds the file if the index has
        // been refreshed.
        return nullptr;
    }
    std::string error;
    // Copy the loader: loading may register others (nested templates) and rehash the table.
    Loader fn = lit->second.fn;
    std::shared_ptr<void> asset;
    // Pushed before the loader runs, so a nested load that finds nothing can name this file in its
    // warning.
    loadingStack().push_back(file->file.string());
    {
        LoadTime::Scope loading;
        if (auto pit = s.prefetched.find(key); pit != s.prefetched.end()) {
            // The job leaves the map before settle(), because a callback that prefetches more
            // could insert into the map and invalidate pit.
            file->prefetched = std::move(pit->second);
            s.prefetched.erase(pit);
            AssetLoader::settle(*file->prefetched);
        }
        asset = fn(*file, error);
    }
    loadingStack().pop_back();
    // A failure is not cached either, and its prefetched job is used up, so the next load starts
    // afresh.
    if (!asset) {
        Log::error(error.empty() ? "cannot load " + file->file.string() : error);
        return nullptr;
    }
    s.cache[key] = asset;
    return asset;
}

std::vector<std::string> Resources::list(std::string_view folder) {
    State& s = state();
    if (!s.indexed) buildIndex();
    // An empty folder or "/" normalises to "", the key for files directly under the root.
    auto it = s.folders.find(normaliseResourcePath(folder));
    return it == s.folders.end() ? std::vector<std::string>{} : it->second;
}

void Resources::unloadAll() {
    state().cache.clear();
    forgetPrefetches();
}

size_t Resources::cachedCount() {
    return state().cache.size();
}

}  // namespace lw

namespace lw {
std::shared_ptr<void> detail::loadFieldResource(std::type_index type, const std::string& path,
                                                const std::string& referrer) {
    return Resources::loadErased(type, path, true, referrer);
}
}  // namespace lw
