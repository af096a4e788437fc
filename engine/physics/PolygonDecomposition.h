#pragma once
// Splits a simple polygon, convex or not, into convex pieces of a bounded number of points.
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"

namespace lw::physics {

/// Cuts `polygon` (either winding, no repeated first point) into counter-clockwise convex pieces
/// of at most `maxPoints` points each. Points closer than `weld` count as one. Returns false when
/// the polygon crosses itself or has no area.
bool decomposeConvex(const std::vector<Vec2>& polygon, float weld, size_t maxPoints,
                     std::vector<std::vector<Vec2>>& pieces);

}  // namespace lw::physics
