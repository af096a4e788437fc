#pragma once
// One timed change: the options and the clock shared by every tween and by sequences.
//
// A tween plays from the moment it is made: its delay runs, then its start values are read
// on its first update and it moves to its end values over its duration, once per loop.
// It belongs to the TweenManager; keep a TweenRef, not a pointer, past the current call.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenId.h"

namespace lw {

class Sequence;
class TweenManager;
class Tween;

/// How a tween with several loops plays each pass after the first.
enum class LoopType : uint8_t {
    Restart,      // from the start values again
    Incremental,  // from where the last pass ended, by the same change
    Yoyo,         // backwards, then forwards again
};

/// A generation-checked reference to a tween: empty once it was killed, completed or dropped.
class TweenRef {
public:
    TweenRef() = default;
    /// The tween, or null once it is gone (or when its manager is gone).
    Tween* get() const;
    Tween* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    friend class Tween;
    Tween* _tween = nullptr;
    uint64_t _serial = 0;
    uint64_t _managerSerial = 0;
};

class Tween {
public:
    using Callback = std::function<void()>;
    static constexpr int kInfiniteLoops = -1;

    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Options. Each returns this tween, so they chain.

    /// The easing curve (Linear unless set).
    Tween* setEase(Ease ease);
    /// An ease with its overshoot (Back) or amplitude (Elastic). For Elastic a single value
    /// below 1 (such as 0.1) is the standard curve: amplitude 1 and the default period.
    Tween* setEase(Ease ease, float overshootOrAmplitude);
    /// An Elastic ease with amplitude and period (period 0: the default, 0.3 or 0.45 for InOut).
    Tween* setEase(Ease ease, float amplitude, float period);
    /// Plays `loops` passes (kInfiniteLoops for endless); values below 1 other than -1 mean 1.
    Tween* setLoops(int loops, LoopType type = LoopType::Restart);
    /// Waits `seconds` before starting; start values are read when the wait ends.
    Tween* setDelay(float seconds);
    /// Reads the duration as a speed in units per second; the duration follows at the start.
    Tween* setSpeedBased(bool on = true);
    /// Multiplies the time this tween advances by; may be changed while it runs. Inside a
    /// sequence a tween follows the sequence's time and its own scale is not used.
    Tween* setTimeScale(float scale);
    Tween* setId(TweenId id);
    /// The object or component this tween is about: killed with it, found by it.
    Tween* setTarget(Object* target);
    /// When off, a completed tween stays (paused at its end) until it is restarted or killed.
    Tween* setAutoKill(bool on);
    /// Called once, when the delay has passed and the start values have been read.
    Tween* onStart(Callback fn);
    /// Called once, when the last loop ends (never when killed).
    Tween* onComplete(Callback fn);
    /// Called at the end of every loop pass, the last one included.
    Tween* onStepComplete(Callback fn);
    /// Called when the tween is removed: killed, or done after completing.
    Tween* onKill(Callback fn);

    // Control.

    /// Stops and removes the tween; its completion does not run.
    void kill();
    /// Jumps to the end (the end of the current pass when looping forever) and completes.
    void complete();
    void pause();
    void play();
    /// Back to the start values read at its start, and plays again (the delay included).
    void restart();

    // State.

    /// Not killed and not complete (paused tweens and tweens in their delay run).
    bool isRunning() const { return !_killed && !_complete; }
    /// Running and not paused.
    bool isPlaying() const { return isRunning() && _playing; }
    bool isComplete() const { return _complete; }
    bool isStarted() const { return _started; }
    bool isKilled() const { return _killed; }
    const TweenId& id() const;
    /// The target, or null when there is none or it is gone.
    Object* target() const { return _hasTarget ? _target.get() : nullptr; }
    bool isTarget(const Object* o) const;
    /// Seconds of one loop pass (known after the start for speed-based tweens).
    float duration() const { return _duration; }
    float delay() const { return _delay; }
    int loops() const { return _loops; }
    LoopType loopType() const { return _loopType; }
    float timeScale() const { return _timeScale; }
    Ease ease() const { return _ease; }
    /// Loop passes finished so far.
    int completedLoops() const { return _complete ? _pass + 1 : _pass; }
    /// Seconds advanced since creation or restart, delay included, time scale applied.
    double elapsed() const { return _elapsed; }
    /// Delay plus every loop; infinity when looping forever.
    double fullDuration() const;
    Sequence* parent() const { return _parent; }
    TweenRef ref() const;

protected:
    // Frame times are floats summed in doubles: a time within this of a mark has reached it.
    static constexpr double kTimeEpsilon = 1e-5;

    Tween() = default;

    /// Reads the start values; false when the subject is gone.
    virtual bool begin() { return true; }
    /// Distance to the end from the current values, for speed-based tweens.
    virtual float distanceToEnd() const { return 0; }
    /// False for tweens without a distance (sequences), which cannot be speed-based.
    virtual bool hasDistance() const { return true; }
    /// Shows progress `p` (eased; loop offsets added). False when the subject is gone.
    virtual bool apply(float /*p*/, float /*eased*/) { return true; }
    /// Shows the time `inPass` of loop pass `pass`.
    virtual void renderPass(int pass, double inPass);
    /// Called when loop pass `pass` begins after an earlier one.
    virtual void beginPass(int /*pass*/) {}
    /// Called when going backwards into pass `pass` from a later one.
    virtual void enterPassFromEnd(int /*pass*/) {}
    /// Back to the start values, before the start.
    virtual void rewind();
    /// Forgets the passes played, keeping the values shown (an incremental outer pass).
    virtual void resetPasses();
    /// Resets options and state for reuse from the pool.
    virtual void resetForReuse();
    /// The loop progress this tween adds in one full run (for incremental outer loops).
    float netProgress() const;

    /// Moves to `time` (from creation, delay included) running callbacks; `toEnd` completes.
    void goTo(double time, bool toEnd);
    /// Moves back to `time` without callbacks (a yoyo pass of a sequence).
    void goBackTo(double time);
    /// Rarely used options, kept apart so that the per-frame fields share few cache lines.
    struct Extras {
        TweenId id;
        Callback onStart, onComplete, onStepComplete, onKill;
    };
    /// Runs the callback if set; true when this tween (or a sequence it is in) was killed by it.
    bool fire(Callback Extras::*which);
    bool killedFromAbove() const;
    /// Marks the tween dead; its manager frees it after the current update.
    void markKilled();
    void setDefaultTarget(Object* subject);
    Extras& extras();

    // Per-frame state and options first: they are what an update reads.
    double _elapsed = 0;
    // Time within the current pass and its inverse length, kept for the per-frame fast path.
    double _inPass = 0;
    double _invDuration = 0;
    float _duration = 0;
    float _timeScale = 1;
    float _delay = 0;
    // Loop units added by the incremental loops of the sequences this tween is in.
    float _outerOffset = 0;
    int _pass = 0;
    int _loops = 1;
    Ease _ease = Ease::Linear;
    LoopType _loopType = LoopType::Restart;
    bool _started = false;
    bool _playing = true;
    bool _complete = false;
    bool _killed = false;
    bool _subjectLost = false;
    // The last move ended inside a pass: the next one may just add time to _inPass.
    bool _inPassValid = false;
    bool _hasTarget = false;
    // The target is the object the tween changes, which apply() checks on every update.
    bool _targetIsSubject = false;
    // Inside advance(): complete() and restart() from its own callbacks wait until it returns.
    bool _advancing = false;
    enum class Deferred : uint8_t { None, Complete, Restart };
    Deferred _deferred = Deferred::None;
    bool _speedBased = false;
    bool _autoKill = true;
    Handle<Object> _target;
    EaseParams _easeParams;

private:
    friend class TweenManager;
    friend class Sequence;
    friend class TweenRef;

    /// Advances a top-level tween by `dt` seconds of scaled time.
    void advance(float dt);
    void resolveSpeed();

    TweenManager* _manager = nullptr;
    Sequence* _parent = nullptr;
    uint64_t _serial = 0;
    uint32_t _typeSlot = 0;
    // Made on first use and kept when the tween is reused from the pool.
    std::unique_ptr<Extras> _extras;
};

}  // namespace lw
