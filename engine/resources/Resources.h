#pragma once
// Assets by resource path: "Game/Rescue/RescueCliff/Prefabs/GameScene", without extension,
// matched without regard to letter case, found under the resource root by kind, and cached.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace lw {

class LoadJob;

/// One file found for a resource path.
struct ResourceFile {
    std::string path;            // the resource path asked for
    std::filesystem::path file;  // the file on disk
    std::string ext;             // its extension, lower case, with the dot
    /// The finished prefetch job of this file (see Resources::prefetch), or null: the loader
    /// then takes its result instead of reading the file.
    std::shared_ptr<LoadJob> prefetched;
};

class Resources {
public:
    /// Makes an asset of one C++ type from its file; returns null and fills `error` on failure.
    using Loader = std::function<std::shared_ptr<void>(const ResourceFile&, std::string& error)>;

    /// The resource root (the `assets` folder). Clears the cache and the file index.
    static void setRoot(const std::filesystem::path& root);
    static const std::filesystem::path& root();
    /// Re-reads the file index (after files were added under the root).
    static void refresh();

    /// Registers how assets of type T are loaded, and from which extensions, in order of
    /// preference.
    template <class T>
    static void registerLoader(
        std::vector<std::string> exts,
        std::function<std::shared_ptr<T>(const ResourceFile&, std::string&)> fn) {
        addLoader(
            typeid(T), std::move(exts),
            [fn = std::move(fn)](const ResourceFile& f, std::string& err) -> std::shared_ptr<void> {
                return fn(f, err);
            });
    }
    static void addLoader(std::type_index type, std::vector<std::string> exts, Loader fn);
    static bool hasLoader(std::type_index type);

    /// Makes the job that reads a file of one kind off the main thread (a pure function of the
    /// file, engine/resources/AssetLoader.h); its loader finds it in ResourceFile::prefetched.
    using PrefetchJob = std::function<std::shared_ptr<LoadJob>(const ResourceFile&)>;
    /// Runs on the main thread once a prefetch job is handed over (to prefetch what it names).
    using Prefetched = std::function<void(LoadJob&)>;
    static void addPrefetch(std::type_index type, PrefetchJob job, Prefetched arrived = {});
    /// Starts reading the asset at `path` on the loader's workers when its kind can be (else
    /// nothing): a later load() takes what they made, waiting for it if need be. What load()
    /// returns, and every line it logs, are the same either way; only where the time goes
    /// differs. Nothing when it is cached, being prefetched already, or missing.
    static void prefetch(std::type_index type, std::string_view path);
    template <class T>
    static void prefetch(std::string_view path) {
        prefetch(typeid(T), path);
    }
    /// Prefetch jobs not yet handed over.
    static size_t prefetchesInFlight();

    /// The asset at `path`, loaded once and cached. Null, with a warning naming the path, when
    /// missing.
    template <class T>
    static std::shared_ptr<T> load(std::string_view path) {
        return std::static_pointer_cast<T>(loadErased(typeid(T), path, true));
    }
    /// As load(), but a missing resource is not worth a warning.
    template <class T>
    static std::shared_ptr<T> tryLoad(std::string_view path) {
        return std::static_pointer_cast<T>(loadErased(typeid(T), path, false));
    }
    /// A missing resource's warning names `referrer` (the file that asked for it), else the file
    /// being loaded when it was asked for.
    static std::shared_ptr<void> loadErased(std::type_index type, std::string_view path,
                                            bool warnIfMissing, const std::string& referrer = {});
    /// The files being loaded right now, innermost last (a template loading its skeleton).
    static const std::vector<std::string>& loadingFiles();
    /// True when a file of a kind that T loads exists for `path`.
    template <class T>
    static bool exists(std::string_view path) {
        return locate(typeid(T), path).has_value();
    }

    /// The file for `path` with one of `exts` (first match in order), case-insensitively.
    static std::optional<ResourceFile> locate(std::string_view path,
                                              const std::vector<std::string>& exts);
    static std::optional<ResourceFile> locate(std::type_index type, std::string_view path);
    /// Resource paths (without extension, as stored) directly inside `folder`.
    static std::vector<std::string> list(std::string_view folder);
    /// Forgets every cached asset; assets still in use stay alive with their users.
    static void unloadAll();
    static size_t cachedCount();
};

namespace detail {
uint64_t currentFrame();
}

/// An asynchronous load: done on a later frame than the one that asked; its files are read on
/// the loader's workers meanwhile (Resources::prefetch).
template <class T>
class ResourceRequest {
public:
    ResourceRequest(std::string path, uint64_t frame) : _path(std::move(path)), _frame(frame) {
        Resources::prefetch<T>(_path);
    }
    /// True from the frame after the request, whatever the workers did; the asset (or null) is
    /// then ready.
    bool isDone() const {
        poll();
        return _done;
    }
    std::shared_ptr<T> asset() const {
        poll();
        return _asset;
    }
    const std::string& path() const { return _path; }

private:
    void poll() const;
    std::string _path;
    uint64_t _frame;
    mutable bool _done = false;
    mutable std::shared_ptr<T> _asset;
};

template <class T>
void ResourceRequest<T>::poll() const {
    if (_done || detail::currentFrame() <= _frame) return;
    _asset = Resources::load<T>(_path);
    _done = true;
}

/// Loads `path` on a later frame. Routines can `co_await` the request.
template <class T>
std::shared_ptr<ResourceRequest<T>> loadAsync(std::string_view path) {
    return std::make_shared<ResourceRequest<T>>(std::string(path), detail::currentFrame());
}

/// The resource path with letters folded to lower case and separators normalised.
std::string normaliseResourcePath(std::string_view path);

}  // namespace lw
