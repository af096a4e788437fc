#pragma once
// Advances and poses every live SkeletonAnimation in frame step 7.
#include <cstddef>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace lw {

class SkeletonAnimation;

class SkeletonSystem : public EngineSystem {
public:
    void advanceAnimations(float scaledDt) override;

    void add(SkeletonAnimation* s);
    void remove(SkeletonAnimation* s);
    size_t count() const { return _live.size() - _nulls; }
    /// The skeletons in the order they became live (null entries are skipped).
    const std::vector<SkeletonAnimation*>& live() const { return _live; }

private:
    void compact();
    std::vector<SkeletonAnimation*> _live;
    size_t _nulls = 0;
    int _depth = 0;
};

}  // namespace lw
