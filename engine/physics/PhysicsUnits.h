#pragma once
// Conversions between design units (the world's) and Box2D's metres and radians.
#include <cmath>

#include <box2d/b2_math.h>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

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

/// True when the world rotation turns the object over (180 degrees about x or y, not both): its z
/// rotation then turns it the other way on screen.
inline bool isTurnedOver(Vec3 worldEuler) {
    constexpr float kHalfTurn = 180.0f;
    constexpr float kTolerance = 0.01f;
    bool aboutX = std::fabs(worldEuler.x - kHalfTurn) < kTolerance;
    bool aboutY = std::fabs(worldEuler.y - kHalfTurn) < kTolerance;
    return aboutX != aboutY;
}

/// The Box2D angle (radians, counter-clockwise on screen) of a transform. Root objects are read
/// from their rotation as given, so that reading and writing agree on its form.
inline float bodyAngleOf(const Transform& t) {
    Vec3 e = t.parent() ? t.eulerAngles() : t.localEulerAngles();
    float a = e.z * kRadiansPerDegree;
    return isTurnedOver(e) ? -a : a;
}

/// Turns a transform to a Box2D angle, keeping its x and y rotations.
inline void setBodyAngle(Transform& t, float radians) {
    bool root = t.parent() == nullptr;
    Vec3 e = root ? t.localEulerAngles() : t.eulerAngles();
    float deg = radians * kDegreesPerRadian;
    Vec3 turned{e.x, e.y, isTurnedOver(e) ? -deg : deg};
    if (root) {
        t.setLocalEulerAngles(turned);
    } else {
        t.setEulerAngles(turned);
    }
}

}  // namespace lw::physics
