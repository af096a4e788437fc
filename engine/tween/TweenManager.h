#pragma once
// Owns and advances every tween: Engine::current().system<TweenManager>(), step 6 of the frame.
//
// Control by id, by target or for all works on top-level tweens and sequences (never on the
// tweens inside a sequence). A target matches exactly: killing an object's tweens leaves the
// tweens of its components (fades) alone. Everything here is safe from inside a tween callback.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenId.h"

namespace lw {

class TweenManager final : public EngineSystem {
public:
    TweenManager();
    ~TweenManager() override;

    /// The manager of the running engine.
    static TweenManager& current();

    void advanceTweens(float scaledDt) override { update(scaledDt); }
    /// Advances every playing tween by `dt` seconds (0 or less freezes them).
    void update(float dt);

    /// Kills the tweens with `id`; their completion does not run. Returns how many.
    int kill(const TweenId& id);
    int killTarget(const Object* target);
    int killAll();
    /// Jumps the tweens with `id` to their ends and completes them. Returns how many.
    int complete(const TweenId& id);
    int completeTarget(const Object* target);
    int completeAll();
    int pause(const TweenId& id);
    int pauseTarget(const Object* target);
    int pauseAll();
    int play(const TweenId& id);
    int playTarget(const Object* target);
    int playAll();
    /// Back to their start values, playing again. Returns how many.
    int restart(const TweenId& id);
    int restartTarget(const Object* target);
    int restartAll();

    /// True when a tween with `id` runs (paused and delayed ones count; complete ones do not).
    bool isRunning(const TweenId& id) const;
    bool isTargetRunning(const Object* target) const;
    /// Appends the running tweens with `id` to `out`, oldest first; returns how many.
    size_t tweensWithId(const TweenId& id, std::vector<Tween*>& out) const;
    std::vector<Tween*> tweensWithId(const TweenId& id) const;
    size_t tweensWithTarget(const Object* target, std::vector<Tween*>& out) const;
    std::vector<Tween*> tweensWithTarget(const Object* target) const;
    /// Top-level tweens that run.
    size_t runningCount() const;
    /// Tweens made and kept for reuse.
    size_t pooledCount() const;

    /// A fresh tween of type T from the pool, already playing. Used by the tween makers.
    template <class T>
    T* create() {
        const uint32_t slot = typeSlot<T>();
        T* t = nullptr;
        if (slot < _pools.size() && !_pools[slot].empty()) {
            t = static_cast<T*>(_pools[slot].back());
            _pools[slot].pop_back();
        } else {
            auto owned = std::make_unique<T>();
            t = owned.get();
            _owned.push_back(std::move(owned));
        }
        adoptNew(t, slot);
        return t;
    }
    Sequence* createSequence() { return create<Sequence>(); }

    /// Tells TweenRefs of a dead manager from those of a live one.
    uint64_t serial() const { return _serial; }

private:
    friend class Tween;
    friend class Sequence;

    template <class T>
    static uint32_t typeSlot() {
        static const uint32_t slot = nextTypeSlot();
        return slot;
    }
    static uint32_t nextTypeSlot();

    void adoptNew(Tween* t, uint32_t slot);
    void release(Tween* t);
    void compact();
    template <class Match, class Op>
    int forEachMatch(Match match, Op op);
    template <class Match>
    size_t collect(Match match, std::vector<Tween*>& out) const;

    std::vector<Tween*> _roots;
    std::vector<std::unique_ptr<Tween>> _owned;
    std::vector<std::vector<Tween*>> _pools;
    uint64_t _serial;
    uint64_t _nextTweenSerial = 1;
    bool _updating = false;
    // Some tween died or joined a sequence since the last compaction.
    bool _compactPending = false;
};

}  // namespace lw
