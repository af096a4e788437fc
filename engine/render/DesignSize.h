#pragma once
// The logical screen every position is written in: 1024 x 614 design units, origin bottom left,
// y up. World (0, 0) is its centre, so a design point is a world point plus half the size.
#include "engine/core/Math.h"

namespace lw {

inline constexpr int kDesignWidth = 1024;
inline constexpr int kDesignHeight = 614;
inline constexpr Vec2 kDesignSize{kDesignWidth, kDesignHeight};
inline constexpr Vec2 kDesignCentre{kDesignWidth * 0.5f, kDesignHeight * 0.5f};

/// The design point of a world point.
constexpr Vec2 worldToDesign(Vec2 world) {
    return world + kDesignCentre;
}
/// The world point of a design point.
constexpr Vec2 designToWorld(Vec2 design) {
    return design - kDesignCentre;
}

}  // namespace lw
