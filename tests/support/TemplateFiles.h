#pragma once
// The templates of the source tree's assets, found by where they live.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace lw::testing {

/// The resource paths ("Game/Rescue/RescueCliff/Prefabs/GameScene") of the templates, the JSON
/// files in a Prefabs folder, under the assets folder `folder` ("Game/Rescue"), sorted.
inline std::vector<std::string> templatesUnder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    const fs::path root = fs::path(LW_SOURCE_ASSETS);
    for (const auto& e : fs::recursive_directory_iterator(root / folder)) {
        if (e.path().extension() != ".json" || e.path().parent_path().filename() != "Prefabs")
            continue;
        out.push_back(fs::relative(e.path(), root).replace_extension().generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace lw::testing
