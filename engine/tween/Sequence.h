#pragma once
// A timeline of tweens, intervals and callbacks, itself a tween (it loops, eases and nests).
//
// Build it before it starts (in the frame it is made): items added after its start are refused.
// Callbacks at the same time run in the order they were added; a yoyo pass going back runs
// them again as it passes them. A speed-based tween takes its length from the values it
// would start from when it is added. Tweens inside loop a finite number of times.
#include <vector>

#include "engine/tween/Tween.h"

namespace lw {

class Sequence final : public Tween {
public:
    Sequence() = default;

    /// Adds `t` at the end of the sequence.
    Sequence* append(Tween* t);
    /// Adds `t` at the start time of the item appended, inserted or prepended last.
    Sequence* join(Tween* t);
    /// Adds `t` at `time` seconds from the sequence's start.
    Sequence* insert(float time, Tween* t);
    /// Adds `t` at the start, moving everything else later by its length.
    Sequence* prepend(Tween* t);
    /// Adds a wait of `seconds` at the end.
    Sequence* appendInterval(float seconds);
    /// Moves everything later by `seconds`.
    Sequence* prependInterval(float seconds);
    /// Calls `fn` at the current end of the sequence.
    Sequence* appendCallback(Callback fn);
    /// Calls `fn` at `time` seconds from the sequence's start.
    Sequence* insertCallback(float time, Callback fn);

    // The options of Tween, returning the sequence so that a chain can go on appending.
    Sequence* setEase(Ease e) { return self(Tween::setEase(e)); }
    Sequence* setEase(Ease e, float overshootOrAmplitude) {
        return self(Tween::setEase(e, overshootOrAmplitude));
    }
    Sequence* setEase(Ease e, float amplitude, float period) {
        return self(Tween::setEase(e, amplitude, period));
    }
    Sequence* setLoops(int loops, LoopType type = LoopType::Restart) {
        return self(Tween::setLoops(loops, type));
    }
    Sequence* setDelay(float seconds) { return self(Tween::setDelay(seconds)); }
    Sequence* setTimeScale(float scale) { return self(Tween::setTimeScale(scale)); }
    Sequence* setId(TweenId id) { return self(Tween::setId(std::move(id))); }
    Sequence* setTarget(Object* target) { return self(Tween::setTarget(target)); }
    Sequence* setAutoKill(bool on) { return self(Tween::setAutoKill(on)); }
    Sequence* onStart(Callback fn) { return self(Tween::onStart(std::move(fn))); }
    Sequence* onComplete(Callback fn) { return self(Tween::onComplete(std::move(fn))); }
    Sequence* onStepComplete(Callback fn) { return self(Tween::onStepComplete(std::move(fn))); }
    Sequence* onKill(Callback fn) { return self(Tween::onKill(std::move(fn))); }

    /// Number of tweens and callbacks in it.
    size_t itemCount() const { return _items.size(); }

protected:
    bool hasDistance() const override { return false; }
    void renderPass(int pass, double inPass) override;
    void beginPass(int pass) override;
    void enterPassFromEnd(int pass) override;
    void rewind() override;
    void resetPasses() override;
    void resetForReuse() override;

private:
    friend class TweenManager;

    struct Item {
        double at = 0;
        Tween* tween = nullptr;  // null for a callback
        Callback callback;
    };

    Sequence* self(Tween*) { return this; }
    bool canAdd(const char* what) const;
    bool adopt(Tween* t, const char* what);
    void add(double at, Tween* t, Callback fn);
    void forward(double from, double to, float units);
    void backward(double from, double to, float units);
    void rewindChildren();
    /// Loop units this sequence's children add in the current pass.
    float childUnits(int pass) const;

    std::vector<Item> _items;
    double _lastAddedAt = 0;
    // Position within the pass; below 0 before the pass has begun.
    double _pos = kBeforeStart;
    static constexpr double kBeforeStart = -1;
};

}  // namespace lw
