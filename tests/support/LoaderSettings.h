#pragma once
// For tests that change how the asset loader runs: puts back its worker count and deterministic
// hand-over (the test default) when the test ends.
#include "engine/resources/AssetLoader.h"

namespace lw::testing {

class LoaderSettings {
public:
    LoaderSettings() = default;
    ~LoaderSettings() {
        AssetLoader::setDeterministic(true);
        AssetLoader::setWorkerCount(_workers);
    }
    LoaderSettings(const LoaderSettings&) = delete;
    LoaderSettings& operator=(const LoaderSettings&) = delete;

private:
    int _workers = AssetLoader::workerCount();
};

}  // namespace lw::testing
