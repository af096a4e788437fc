// Cutting outlines into convex pieces that Box2D accepts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/PolygonDecomposition.h"

namespace lw::physics {
namespace {

// A hundredth of the shortest distance between distinct neighbouring points in the outlines below,
// 0.5, so among neighbours it can take in nothing but the exact repeats.
constexpr float kWeld = 0.005f;
constexpr size_t kMaxPoints = 8;

// Shoelace sum, signed by direction: the counter-clockwise unit square gives 1, the clockwise L
// below gives -3.
float area(const std::vector<Vec2>& p) {
    float twice = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        twice += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
    }
    return 0.5f * twice;
}

// Points run counter-clockwise from angle 0. Odd-numbered ones are scaled by `spike`, so
// regular(10, 1, 0.4f) is a five-pointed star; n must be even for the tips and notches to
// alternate all the way round.
std::vector<Vec2> regular(int n, float r, float spike = 1) {
    std::vector<Vec2> out;
    for (int i = 0; i < n; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        float rr = (i % 2 == 1) ? r * spike : r;
        out.push_back({rr * std::cos(a), rr * std::sin(a)});
    }
    return out;
}

struct OutlineCase {
    const char* name;
    std::vector<Vec2> outline;
    // An upper bound, not the exact count: fewer pieces also pass.
    size_t maxPieces;
};

class DecomposeTest : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(DecomposeTest, PiecesAreConvexSmallAndCoverTheOutline) {
    const OutlineCase& c = GetParam();
    std::vector<std::vector<Vec2>> pieces;
    ASSERT_TRUE(decomposeConvex(c.outline, kWeld, kMaxPoints, pieces));
    EXPECT_LE(pieces.size(), c.maxPieces);
    float total = 0;
    for (const auto& piece : pieces) {
        ASSERT_GE(piece.size(), 3u);
        EXPECT_LE(piece.size(), kMaxPoints);
        for (size_t i = 0; i < piece.size(); ++i) {
            Vec2 a = piece[i], b = piece[(i + 1) % piece.size()], d = piece[(i + 2) % piece.size()];
            // The cross product must be strictly positive, so three points in a line fail as
            // surely as a dent does.
            EXPECT_GT((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x), 0)
                << "convex, counter-clockwise";
        }
        total += area(piece);
    }
    // Pieces are summed with their sign while the outline's area is made positive: the clockwise L
    // has -3 and its pieces must add up to 3. A gap would make the sum too small, an overlap too
    // large.
    EXPECT_NEAR(total, std::fabs(area(c.outline)), 1e-4f * std::fabs(area(c.outline)));
}

// The bounds follow from the shapes: the L has one inward corner, so one cut does; twelve points
// at eight a piece need two; the seven listed points of the last case come down to the four
// corners of a square.
INSTANTIATE_TEST_SUITE_P(
    Outlines, DecomposeTest,
    ::testing::Values(OutlineCase{"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
                      OutlineCase{
                          "ClockwiseL", {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}, 2},
                      OutlineCase{"Dodecagon", regular(12, 1), 2},
                      OutlineCase{"Star", regular(10, 1, 0.4f), 5},
                      OutlineCase{"RepeatedAndColinearPoints",
                                  {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}},
                                  1}),
    [](const auto& info) { return std::string(info.param.name); });

// In turn: a bow tie whose diagonals cross at (0.5, 0.5), three points on one line with no area,
// and too few points for a polygon.
TEST(DecomposeTest, RejectsCrossingAndFlatOutlines) {
    std::vector<std::vector<Vec2>> pieces;
    EXPECT_FALSE(decomposeConvex({{0, 0}, {1, 1}, {1, 0}, {0, 1}}, kWeld, kMaxPoints, pieces));
    EXPECT_FALSE(decomposeConvex({{0, 0}, {1, 1}, {2, 2}}, kWeld, kMaxPoints, pieces));
    EXPECT_FALSE(decomposeConvex({{0, 0}, {1, 0}}, kWeld, kMaxPoints, pieces));
}

}  // namespace
}  // namespace lw::physics
