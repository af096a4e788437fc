#pragma once
// Conversions between design units (the world's) and Box2D's metres and radians.
#include <cmath>

#include <box2d/b2_math.h>

#include "engine/core/Math.h"

namespace lw::physics {

/// Design units per Box2D metre.
inline constexpr float kUnitsPerMeter = 100.0f;
inline constexpr float kMetersPerUnit = 1.0f / kUnitsPerMeter;
inline constexpr float kDegreesPerRadian = 57.29577951308232f;
inline constexpr float kRadiansPerDegree = 1.0f / kDegreesPerRadian;

inline b2Vec2 toMeters(Vec2 units) {
    return {units.x * kMetersPerUnit, units.y * kMetersPerUnit};
}
inline Vec2 toUnits(b2Vec2 meters) {
    return {meters.x * kUnitsPerMeter, meters.y * kUnitsPerMeter};
}
inline bool isFinite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace lw::physics
