// Every template of every category folder, in both languages, loads and binds: instantiated
// under an inactive holder, no field names a missing picture, clip, skeleton or component and
// nothing is logged as a warning or an error. Every skeleton, picture and clip file there loads
// too, listed by a line's asset table or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ArtChecks.h"
#include "TemplateFiles.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/testing/HeadlessRunner.h"

namespace lw {
namespace {

namespace fs = std::filesystem;

/// The category folders under Game/ ("Game/Rescue", "Game/Rescue_En", ...), sorted.
std::vector<std::string> categoryFolders() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(fs::path(LW_SOURCE_ASSETS) / "Game")) {
        if (e.is_directory()) out.push_back("Game/" + e.path().filename().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

class EveryAsset : public testing::AssetTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(EveryAsset, TemplatesLoadAndBindWithoutAWarning) {
    HeadlessRunner run;
    GameObject* holder = GameObject::create("holder");
    holder->setActive(false);
    const std::vector<std::string> paths = testing::templatesUnder(GetParam());
    if (!GetParam().ends_with("_En")) {
        EXPECT_FALSE(paths.empty()) << "a category without templates";
    }
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        LogCapture log;
        auto t = Template::load(path);
        ASSERT_TRUE(t);
        EXPECT_TRUE(t->instantiate(holder));
        EXPECT_EQ(log.count(LogLevel::Error), 0u);
        EXPECT_EQ(log.count(LogLevel::Warning), 0u);
    }
}

/// The resource paths of the files under `folder` whose extension is one of `extensions` and,
/// unless `kind` is empty, that lie in a folder named `kind` or below one, sorted.
std::vector<std::string> filesUnder(const std::string& folder, const std::string& kind,
                                    std::initializer_list<const char*> extensions) {
    std::vector<std::string> out;
    const fs::path root = fs::path(LW_SOURCE_ASSETS);
    for (const auto& e : fs::recursive_directory_iterator(root / folder)) {
        const std::string ext = e.path().extension().string();
        if (std::find(extensions.begin(), extensions.end(), ext) == extensions.end()) continue;
        const std::string rel = fs::relative(e.path(), root).generic_string();
        if (!kind.empty() && rel.find("/" + kind + "/") == std::string::npos) continue;
        out.push_back(fs::path(rel).replace_extension().generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST_P(EveryAsset, SkeletonsPicturesAndClipsLoadWithoutAWarning) {
    HeadlessRunner run;
    LogCapture log;
    for (const std::string& path : filesUnder(GetParam(), "Skeletons", {".json"})) {
        SCOPED_TRACE(path);
        auto rig = Resources::load<SkeletonData>(path);
        ASSERT_NE(rig, nullptr);
        EXPECT_FALSE(rig->animations().empty());
    }
    for (const std::string& path : filesUnder(GetParam(), "", {".svg", ".png"})) {
        SCOPED_TRACE(path);
        auto sprite = Resources::load<Sprite>(path);
        ASSERT_NE(sprite, nullptr);
        EXPECT_GT(sprite->size().x, 0);
        EXPECT_GT(sprite->size().y, 0);
        // Big pictures decode only when wanted: want each, so every one is decoded here.
        if (sprite->texture()) sprite->texture()->prepare();
    }
    for (const std::string& path : filesUnder(GetParam(), "", {".ogg"})) {
        SCOPED_TRACE(path);
        auto clip = Resources::load<AudioClip>(path);
        ASSERT_NE(clip, nullptr);
        EXPECT_GE(clip->length(), 0.02);
    }
    run.step();  // a headless run takes every picture's decoded payload at the next frame
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
    EXPECT_EQ(log.count(LogLevel::Warning), 0u);
}

INSTANTIATE_TEST_SUITE_P(Categories, EveryAsset, ::testing::ValuesIn(categoryFolders()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param.substr(info.param.find('/') + 1);
                         });

}  // namespace
}  // namespace lw
