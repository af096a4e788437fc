/*
 * Steps the listed skeletons; one removed in the middle of a step leaves a null slot, so the
 * loop's indices stay valid until compact() closes the gaps.
 */
#include "engine/skeleton/SkeletonSystem.h"

#include <algorithm>

#include "engine/skeleton/SkeletonAnimation.h"

namespace lw {

void SkeletonSystem::advanceAnimations(float scaledDt) {
    ++_depth;
    // Skeletons that become live during the step (made by a listener) start next frame.
    size_t n = _live.size();
    for (size_t i = 0; i < n; ++i) {
        SkeletonAnimation* s = _live[i];
        if (s && s->isActiveAndEnabled()) s->advance(scaledDt);
    }
    --_depth;
    compact();
}

void SkeletonSystem::add(SkeletonAnimation* s) {
    if (std::find(_live.begin(), _live.end(), s) == _live.end()) _live.push_back(s);
}

void SkeletonSystem::remove(SkeletonAnimation* s) {
    auto it = std::find(_live.begin(), _live.end(), s);
    if (it == _live.end()) return;
    *it = nullptr;
    ++_nulls;
    compact();
}

void SkeletonSystem::compact() {
    // While _depth is above 0 a loop is still walking _live, so the erase waits for the outermost
    // step.
    if (_depth > 0 || _nulls == 0) return;
    std::erase(_live, nullptr);
    _nulls = 0;
}

}  // namespace lw
