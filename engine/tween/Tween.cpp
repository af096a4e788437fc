/*
 * Runs the clock of one tween: delay, passes, completion, restart and kill. Each frame advance()
 * adds scaled time to _elapsed, then either stays inside the current pass or hands over to goTo(),
 * which starts the tween, crosses pass ends one by one and fires the callbacks. Both draw through
 * renderPass(), which turns time into eased progress for apply(). goBackTo() is the reverse walk,
 * without callbacks. A kill only sets a flag and asks the manager to compact, so the tween stays
 * readable while its own callbacks are still on the stack.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"

namespace lw {

Tween* TweenRef::get() const {
    if (!_tween) return nullptr;
    Engine* e = Engine::currentOrNull();
    TweenManager* m = e ? e->findSystem<TweenManager>() : nullptr;
    // The pointer is only read while the manager that owns its memory is alive.
    if (!m || m->serial() != _managerSerial) return nullptr;
    // A pooled tween gets a new serial when it is reused, so an old reference to the same memory
    // fails here.
    if (_tween->_serial != _serial || _tween->_killed) return nullptr;
    return _tween;
}

Tween* Tween::setEase(Ease ease) {
    _ease = ease;
    _easeParams = {};
    return this;
}

Tween* Tween::setEase(Ease ease, float overshootOrAmplitude) {
    _ease = ease;
    // The one value fills both the overshoot and the amplitude slot, since which of them counts
    // depends on the ease.
    _easeParams = {overshootOrAmplitude, overshootOrAmplitude, 0};
    return this;
}

Tween* Tween::setEase(Ease ease, float amplitude, float period) {
    _ease = ease;
    _easeParams = {EaseParams::kDefaultOvershoot, amplitude, period};
    return this;
}

Tween* Tween::setLoops(int loops, LoopType type) {
    _loops = loops < 0 ? kInfiniteLoops : std::max(loops, 1);
    _loopType = type;
    return this;
}

Tween* Tween::setDelay(float seconds) {
    _delay = std::max(seconds, 0.0f);
    return this;
}

Tween* Tween::setSpeedBased(bool on) {
    _speedBased = on;
    return this;
}

Tween* Tween::setTimeScale(float scale) {
    // A scale of 0 freezes the tween without pausing it: it still updates, with steps of 0.
    _timeScale = std::max(scale, 0.0f);
    return this;
}

Tween* Tween::setId(TweenId id) {
    extras().id = std::move(id);
    return this;
}

Tween* Tween::setTarget(Object* target) {
    _target = Handle<Object>(target);
    _hasTarget = target != nullptr;
    return this;
}

void Tween::setDefaultTarget(Object* subject) {
    setTarget(subject);
}

Tween* Tween::setAutoKill(bool on) {
    _autoKill = on;
    return this;
}

Tween* Tween::onStart(Callback fn) {
    extras().onStart = std::move(fn);
    return this;
}

Tween* Tween::onComplete(Callback fn) {
    extras().onComplete = std::move(fn);
    return this;
}

Tween* Tween::onStepComplete(Callback fn) {
    extras().onStepComplete = std::move(fn);
    return this;
}

Tween* Tween::onKill(Callback fn) {
    extras().onKill = std::move(fn);
    return this;
}

bool Tween::isTarget(const Object* o) const {
    return o && _hasTarget && _target == Handle<Object>(const_cast<Object*>(o));
}

double Tween::fullDuration() const {
    if (_loops < 0) return std::numeric_limits<double>::infinity();
    // With a delay of 0.5, a duration of 2 and 3 loops this gives 6.5. Before a speed-based tween
    // starts, _duration still holds its speed, so the result is not yet a time.
    return static_cast<double>(_delay) + static_cast<double>(_duration) * std::max(_loops, 1);
}

TweenRef Tween::ref() const {
    TweenRef r;
    if (_killed || !_manager) return r;
    r._tween = const_cast<Tween*>(this);
    r._serial = _serial;
    r._managerSerial = _manager->serial();
    return r;
}

// Tells where a full run leaves the value, in units of one pass's change: 3 incremental loops give
// 3, while a yoyo gives 1 after 3 loops and 0 after 2, being back at its start.
float Tween::netProgress() const {
    int loops = std::max(_loops, 1);
    switch (_loopType) {
        case LoopType::Restart:
            return 1;
        case LoopType::Incremental:
            return static_cast<float>(loops);
        case LoopType::Yoyo:
            return static_cast<float>(loops % 2);
    }
    return 1;
}

void Tween::kill() {
    if (_killed) return;
    // Marked before onKill runs, so a kill() from inside that callback returns at once and the
    // callback runs only once.
    markKilled();
    _playing = false;
    if (_extras && _extras->onKill) _extras->onKill();
}

void Tween::complete() {
    if (_killed || _complete) return;
    // goTo() is already on the stack here, so advance() carries out the request once it has
    // returned.
    if (_advancing) {
        _deferred = Deferred::Complete;
        return;
    }
    // Passing toEnd also skips a delay that is still running, so the tween starts and completes in
    // this one call.
    goTo(_elapsed, true);
    if (_complete && !_killed && _autoKill) kill();
}

void Tween::pause() {
    _playing = false;
}

void Tween::play() {
    if (!_killed) _playing = true;
}

void Tween::restart() {
    if (_killed) return;
    if (_advancing) {
        _deferred = Deferred::Restart;
        return;
    }
    rewind();
    _playing = true;
}

// Leaves _started set: the start values read the first time are kept, and onStart does not fire
// again on the next run.
void Tween::rewind() {
    if (_started) {
        _pass = 0;
        renderPass(0, 0.0);
    }
    _pass = 0;
    _complete = false;
    _elapsed = 0;
    _inPassValid = false;
}

void Tween::resetPasses() {
    _pass = 0;
    _complete = false;
    _elapsed = 0;
    _inPassValid = false;
}

void Tween::resetForReuse() {
    _target.reset();
    _hasTarget = false;
    _ease = Ease::Linear;
    _easeParams = {};
    _loopType = LoopType::Restart;
    _loops = 1;
    _delay = 0;
    _duration = 0;
    _timeScale = 1;
    _speedBased = false;
    _autoKill = true;
    // Clears the id and callbacks but keeps the allocation for the next user of this tween.
    if (_extras) *_extras = Extras{};
    _elapsed = 0;
    _pass = 0;
    _outerOffset = 0;
    _started = false;
    _playing = true;
    _complete = false;
    _killed = false;
    _subjectLost = false;
    _inPassValid = false;
    _targetIsSubject = false;
    _advancing = false;
    _deferred = Deferred::None;
    _inPass = 0;
    _invDuration = 0;
    _parent = nullptr;
}

void Tween::markKilled() {
    _killed = true;
    if (_manager) _manager->_compactPending = true;
}

bool Tween::killedFromAbove() const {
    for (const Tween* t = this; t; t = t->_parent) {
        if (t->_killed) return true;
    }
    return false;
}

// Checks the whole parent chain after the call, because a callback may kill the enclosing sequence
// instead of this tween. Callers must stop at once when it returns true.
bool Tween::fire(Callback Extras::*which) {
    if (!_extras) return false;
    const Callback& fn = (*_extras).*which;
    if (!fn) return false;
    fn();
    return killedFromAbove();
}

Tween::Extras& Tween::extras() {
    if (!_extras) _extras = std::make_unique<Extras>();
    return *_extras;
}

const TweenId& Tween::id() const {
    static const TweenId kNoId;
    return _extras ? _extras->id : kNoId;
}

void Tween::resolveSpeed() {
    if (!_speedBased) return;
    // Cleared first, so the conversion happens once; a second one would take the finished duration
    // for a speed.
    _speedBased = false;
    if (!hasDistance()) {
        Log::warning("tween: a sequence cannot be speed-based; its length stays as built");
        return;
    }
    const float speed = _duration;
    if (speed <= 0) {
        Log::warning("tween: a speed-based tween needs a speed above 0; it completes at once");
        _duration = 0;
        return;
    }
    // A distance of 10 at speed 4 gives 2.5 seconds.
    _duration = distanceToEnd() / speed;
}

// Relies on _invDuration matching _duration, which goTo() and goBackTo() set before they draw.
void Tween::renderPass(int pass, double inPass) {
    double lin = _duration > 0 ? inPass * _invDuration : 1.0;
    // Time is mirrored before easing, so the way back retraces the same curve in reverse.
    if (_loopType == LoopType::Yoyo && (pass & 1)) lin = 1 - lin;
    const float eased = _ease == Ease::Linear
                            ? std::clamp(static_cast<float>(lin), 0.0f, 1.0f)
                            : evaluateEase(_ease, static_cast<float>(lin), _easeParams);
    const float offset =
        _outerOffset + (_loopType == LoopType::Incremental ? static_cast<float>(pass) : 0.0f);
    // In pass 2 of an incremental loop an eased value of 0.25 is applied as 2.25, which continues
    // from where two full passes ended.
    if (!apply(eased + offset, eased)) _subjectLost = true;
}

void Tween::goTo(double time, bool toEnd) {
    if (!_started) {
        if (time < _delay && !toEnd) return;
        _started = true;
        // The order matters: begin() reads the start values, resolveSpeed() measures the distance
        // from them, and onStart then sees a known duration.
        if (!begin()) _subjectLost = true;
        resolveSpeed();
        if (!_subjectLost && fire(&Extras::onStart)) return;
    }
    if (_subjectLost) {
        // A tween whose subject is gone does nothing more, not even its callbacks.
        if (!_parent) markKilled();
        return;
    }
    _inPassValid = false;
    _invDuration = _duration > 0 ? 1.0 / _duration : 0.0;
    const double local = std::max(0.0, time - _delay);
    const bool endless = _loops < 0;
    const int lastPass = endless ? INT_MAX : std::max(_loops, 1) - 1;
    int pass = _pass;
    double inPass = 0;
    bool done = false;
    if (_duration <= kTimeEpsilon) {
        // Zero duration: every pass at once (an endless one runs a single pass), then complete.
        pass = endless ? _pass : lastPass;
        inPass = _duration;
        done = true;
    } else {
        const double passes = local / _duration;
        // Compared as doubles before the cast, so a huge quotient is capped at lastPass and never
        // overflows the int. With delay 1, duration 2 and 3 loops, time 5.5 gives local 4.5 and
        // 2.25 passes, hence pass 2 with 0.5 seconds in it.
        pass = passes >= static_cast<double>(lastPass) ? lastPass
                                                       : static_cast<int>(std::floor(passes));
        // This function only moves forward; going to an earlier pass is left to goBackTo().
        pass = std::max(pass, _pass);
        inPass =
            std::min(local - static_cast<double>(pass) * _duration, static_cast<double>(_duration));
        if (toEnd) {
            if (!endless) pass = lastPass;
            inPass = _duration;
            done = true;
        } else if (!endless && pass == lastPass && inPass >= _duration - kTimeEpsilon) {
            inPass = _duration;
            done = true;
        }
    }
    // A long frame may cross several passes. Each is drawn at its exact end and reports its step
    // before the next begins, so no end value or callback is skipped.
    while (_pass < pass) {
        renderPass(_pass, _duration);
        if (_subjectLost) break;
        if (killedFromAbove()) return;
        if (fire(&Extras::onStepComplete)) return;
        ++_pass;
        beginPass(_pass);
        if (killedFromAbove()) return;
    }
    if (!_subjectLost) renderPass(_pass, inPass);
    if (_subjectLost) {
        if (!_parent) markKilled();
        return;
    }
    if (killedFromAbove()) return;
    _inPass = inPass;
    // Lets advance() take its short path next time, which is only valid while the tween is inside
    // a pass.
    _inPassValid = !done;
    if (done) {
        // Set before the callbacks, so they see a completed tween. If onStepComplete kills it,
        // onComplete does not run.
        _complete = true;
        if (fire(&Extras::onStepComplete)) return;
        fire(&Extras::onComplete);
    }
}

void Tween::goBackTo(double time) {
    // A tween that has not started has shown nothing, so there is nothing to take back.
    if (!_started || _subjectLost) return;
    _inPassValid = false;
    _invDuration = _duration > 0 ? 1.0 / _duration : 0.0;
    const double local = std::max(0.0, time - _delay);
    int pass = 0;
    double inPass = 0;
    if (_duration > kTimeEpsilon) {
        const int lastPass = std::max(_loops, 1) - 1;
        const double passes = local / _duration;
        pass = passes >= static_cast<double>(lastPass) ? lastPass
                                                       : static_cast<int>(std::floor(passes));
        inPass =
            std::min(local - static_cast<double>(pass) * _duration, static_cast<double>(_duration));
    }
    // Unwinds pass by pass: each later pass is drawn at its start before the one before it is
    // entered from its end. From pass 2 with duration 2 and no delay, time 3 draws pass 2 at 0,
    // then pass 1 at 1 second.
    while (_pass > pass) {
        renderPass(_pass, 0.0);
        --_pass;
        enterPassFromEnd(_pass);
        if (killedFromAbove()) return;
    }
    // Going back reopens a finished tween, so a later goTo() can complete it again.
    _complete = false;
    renderPass(_pass, inPass);
}

void Tween::advance(float dt) {
    if (!_playing || _complete || _killed) return;
    _advancing = true;
    const double step = static_cast<double>(dt) * _timeScale;
    // Kept up to date on both paths, because goTo() works out the pass from the total time and not
    // from _inPass.
    _elapsed += step;
    if (_inPassValid && _inPass + step < _duration - kTimeEpsilon) {
        // Most frames stay inside the current pass: no pass, start or end to work out.
        _inPass += step;
        renderPass(_pass, _inPass);
        if (_subjectLost) markKilled();
    } else {
        goTo(_elapsed, false);
    }
    // Must be cleared before the deferred calls below, or they would only defer themselves again.
    _advancing = false;
    const Deferred deferred = std::exchange(_deferred, Deferred::None);
    if (deferred == Deferred::Complete) complete();
    if (deferred == Deferred::Restart) restart();
    // Checked last, so a restart() asked for in onComplete has already cleared _complete and the
    // tween lives on.
    if (_complete && !_killed && _autoKill) kill();
}

}  // namespace lw
