// Every template of every category folder, in both languages, loads and binds: instantiated
// under an inactive holder, no field names a missing picture, clip, skeleton or component and
// nothing is logged as a warning or an error.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ArtChecks.h"
#include "TemplateFiles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Template.h"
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

class EveryTemplate : public testing::AssetTest,
                      public ::testing::WithParamInterface<std::string> {};

TEST_P(EveryTemplate, LoadsAndBindsWithoutAWarning) {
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

INSTANTIATE_TEST_SUITE_P(Categories, EveryTemplate, ::testing::ValuesIn(categoryFolders()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param.substr(info.param.find('/') + 1);
                         });

}  // namespace
}  // namespace lw
