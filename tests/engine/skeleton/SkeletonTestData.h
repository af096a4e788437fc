#pragma once
// Small skeletons written inline, parsed the way files are.
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/skeleton/SkeletonData.h"

namespace lw::test {

inline std::shared_ptr<SkeletonData> parseSkeleton(const std::string& text,
                                                   const std::string& file = "test.json") {
    std::string error;
    auto data = SkeletonData::parse(nlohmann::json::parse(text), file, error);
    EXPECT_TRUE(data) << error;
    return data;
}

// One bone "b" with a slot "s" (attachments "a" and "b") and animations named in the test;
// lengths in units.
inline std::string oneBone(const std::string& animations) {
    return R"({
      "pixelsPerUnit": 1,
      "bones": [{"name": "b", "x": 10, "rotation": 5}],
      "slots": [{"name": "s", "bone": "b", "color": "#ffffffff", "attachment": "a"}],
      "attachments": {"s": {"a": {"image": "pics/a", "width": 20, "height": 10},
                            "b": {"image": "pics/b", "width": 4, "height": 4}}},
      "animations": )" +
           animations + "}";
}

}  // namespace lw::test
