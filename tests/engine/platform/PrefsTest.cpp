#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TempAssets.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"

namespace lw {
namespace {

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(PrefsTest, ValuesRoundTripThroughTheFile) {
    testing::TempDir dir;
    auto file = dir.path() / "prefs.json";
    Prefs p;
    p.open(file);
    EXPECT_FALSE(p.has("is_korean"));
    EXPECT_EQ(p.getInt("is_korean", 7), 7);
    p.setInt("is_korean", 1);
    p.setFloat("volume", 0.5f);
    p.setString("name", "타보");
    p.setInt("gone", 3);
    p.remove("gone");
    ASSERT_TRUE(p.save());

    Prefs q;
    q.open(file);
    EXPECT_EQ(q.getInt("is_korean"), 1);
    EXPECT_FLOAT_EQ(q.getFloat("volume"), 0.5f);
    EXPECT_EQ(q.getString("name"), "타보");
    EXPECT_FALSE(q.has("gone"));
    EXPECT_EQ(q.getString("is_korean", "x"), "x") << "a value of another type reads as the default";
    auto j = nlohmann::json::parse(readFile(file));
    EXPECT_TRUE(j["is_korean"].is_number_integer());
    EXPECT_TRUE(j["volume"].is_number_float());
}

TEST(PrefsTest, InterruptedSaveLeavesTheOldFile) {
    testing::TempDir dir;
    auto file = dir.path() / "prefs.json";
    Prefs p;
    p.open(file);
    p.setInt("level", 1);
    ASSERT_TRUE(p.save());
    std::string before = readFile(file);

    p.setInt("level", 2);
    p.beforeReplace = [] { return false; };  // the process dies between writing and renaming
    EXPECT_FALSE(p.save());
    EXPECT_EQ(readFile(file), before);

    Prefs q;
    LogCapture log;
    q.open(file);
    EXPECT_EQ(q.getInt("level"), 1);
    EXPECT_EQ(log.count(LogLevel::Warning), 0u);
}

TEST(PrefsTest, DamagedFileIsMovedAsideAndDefaultsUsed) {
    const char* damaged[] = {"{\"level\": 3, \"na", "[1, 2]", "{\"level\": {\"deep\": 1}}", "",
                             "\x89PNG"};
    for (const char* text : damaged) {
        testing::TempDir dir;
        auto file = dir.write("prefs.json", text);
        Prefs p;
        LogCapture log;
        p.open(file);
        EXPECT_FALSE(p.has("level")) << text;
        EXPECT_TRUE(log.contains(LogLevel::Warning, file.string())) << "the warning names the file";
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(readFile(dir.path() / "prefs.json.damaged"), text) << "kept aside for support";
        p.setInt("level", 1);
        EXPECT_TRUE(p.save());
    }
}

}  // namespace
}  // namespace lw
