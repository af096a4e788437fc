// The plane geometry that shapes are built from: which way three points turn, a polygon's area.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Math.h"

namespace lw {
namespace {

TEST(MathTest, CrossSaysWhichWayThreePointsTurn) {
    struct Case {
        Vec2 o, a, b;
        float twiceArea;
    };
    const Case cases[] = {
        {{0, 0}, {10, 0}, {0, 10}, 100},   // counter-clockwise
        {{0, 0}, {0, 10}, {10, 0}, -100},  // clockwise
        {{1, 1}, {3, 3}, {7, 7}, 0},       // on one line
        {{5, 5}, {15, 5}, {5, 25}, 200},   // measured from o, not from the origin
        {{-2, 3}, {-2, 3}, {40, -9}, 0},   // a repeated point
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(cross(c.o, c.a, c.b), c.twiceArea) << c.o.x << "," << c.o.y;
}

TEST(MathTest, PolygonAreaIsSignedByItsWindingAndSeesConcaveNotches) {
    struct Case {
        const char* what;
        std::vector<Vec2> points;
        float area;
    };
    const Case cases[] = {
        {"square counter-clockwise", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 100},
        {"square clockwise", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, -100},
        {"away from the origin", {{100, 100}, {104, 100}, {100, 103}}, 6},
        {"with a notch",
         {{0, 0}, {30, 0}, {30, 20}, {20, 20}, {20, 10}, {10, 10}, {10, 20}, {0, 20}},
         500},
        {"flat", {{0, 0}, {5, 5}, {10, 10}}, 0},
        {"too few points", {{3, 4}, {8, 1}}, 0},
        {"none", {}, 0},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(polygonArea(c.points), c.area) << c.what;
}

}  // namespace
}  // namespace lw
