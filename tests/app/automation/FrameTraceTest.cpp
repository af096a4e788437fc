// --trace-frames: one line per frame with its wall time split by what it was spent on.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ProgramRun.h"
#include "TempAssets.h"

namespace lw::testing {
namespace {

using nlohmann::json;

std::vector<json> readTrace(const std::string& file) {
    std::vector<json> rows;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        rows.push_back(json::parse(line));
    return rows;
}

TEST(FrameTrace, EveryFrameHasALineThatSplitsItsWallTime) {
    TempDir dir;
    const std::string trace = (dir.path() / "trace.jsonl").string();
    // The splash opens the consent scene after 4 s; 4.5 s is 270 frames of 1/60 s.
    ProgramRun r = runProgram(dir, "--max-seconds 4.5 --trace-frames " + trace);
    ASSERT_EQ(r.exitCode, 3);
    const std::vector<json> rows = readTrace(trace);
    ASSERT_EQ(rows.size(), 270u);
    double at = 0;
    const json* switched = nullptr;
    double loaded = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const json& row = rows[i];
        SCOPED_TRACE(row.dump());
        EXPECT_EQ(row["frame"].get<uint64_t>(), i + 1);
        EXPECT_GE(row["at"].get<double>(), at);
        at = row["at"].get<double>();
        double parts = 0;
        for (const char* k : {"input", "physics", "update", "scene", "draw", "loading"}) {
            ASSERT_TRUE(row.contains(k)) << k;
            EXPECT_GE(row[k].get<double>(), -0.01) << k;
            parts += row[k].get<double>();
        }
        // Rounding to 0.01 ms in each of six fields.
        EXPECT_LE(parts, row["wall"].get<double>() + 0.06);
        loaded += row["loading"].get<double>();
        if (row.contains("scene_name") && row["scene_name"] == "PrivacyPolicy") switched = &row;
    }
    EXPECT_EQ(rows.front()["scene_name"], "SplashScene");
    EXPECT_NE(switched, nullptr) << "the consent scene never opened";
    EXPECT_GT(loaded, 0) << "the splash reads the consent scene during its frames";
}

}  // namespace
}  // namespace lw::testing
