/*
 * Plays tweens and callbacks placed on one timeline. The building calls go through canAdd() or
 * adopt() and place items with add(), which keeps the list sorted by start time. While playing,
 * renderPass() turns the time within a pass into a timeline position and walks from _pos to it
 * with forward() or backward(). Items can be added only before the start, so those walks may rely
 * on a fixed list. Between passes, beginPass() and enterPassFromEnd() prepare the children and
 * _pos for the loop type.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace lw {

bool Sequence::canAdd(const char* what) const {
    if (_killed) {
        Log::error(std::string("tween: ") + what + " on a killed sequence is ignored");
        return false;
    }
    if (_started) {
        Log::error(std::string("tween: ") + what + " on a sequence that has started is ignored");
        return false;
    }
    if (_parent) {
        Log::error(std::string("tween: ") + what + " on a sequence inside another one is ignored");
        return false;
    }
    return true;
}

bool Sequence::adopt(Tween* t, const char* what) {
    if (!canAdd(what)) return false;
    if (!t) {
        Log::error(std::string("tween: ") + what + " of no tween is ignored");
        return false;
    }
    for (const Tween* p = this; p; p = p->_parent) {
        if (p == t) {
            Log::error(std::string("tween: ") + what + " of a sequence into itself is ignored");
            return false;
        }
    }
    if (t->_parent || t->_started || t->_killed) {
        Log::error(std::string("tween: ") + what +
                   " of a tween that is in a sequence or has started is ignored");
        return false;
    }
    if (t->_manager != _manager) {
        Log::error(std::string("tween: ") + what + " of a tween of another manager is ignored");
        return false;
    }
    // An endless child would have no finite length to place on the timeline.
    if (t->_loops < 0) {
        Log::warning("tween: a tween in a sequence cannot loop forever; it plays once");
        t->_loops = 1;
    }
    // Inside a sequence the length must be known now: a speed is read against the current values.
    t->resolveSpeed();
    t->_parent = this;
    if (_manager) _manager->_compactPending = true;
    return true;
}

void Sequence::add(double at, Tween* t, Callback fn) {
    Item item;
    item.at = at;
    item.tween = t;
    item.callback = std::move(fn);
    // upper_bound puts a new item behind those with the same time, so ties run in the order they
    // were added.
    auto pos = std::upper_bound(_items.begin(), _items.end(), at,
                                [](double a, const Item& i) { return a < i.at; });
    _items.insert(pos, std::move(item));
    const double end = at + (t ? t->fullDuration() : 0.0);
    // An item that ends within the present length does not extend it: 0.5 s inserted at 1 leaves a
    // 3 s sequence at 3 s.
    _duration = static_cast<float>(std::max(static_cast<double>(_duration), end));
    _lastAddedAt = at;
}

Sequence* Sequence::append(Tween* t) {
    // The tween starts at the end of everything so far, intervals included. After a 1 s tween
    // joined by a 2 s one, the next append lands at 2.
    if (adopt(t, "append")) add(_duration, t, nullptr);
    return this;
}

Sequence* Sequence::join(Tween* t) {
    if (adopt(t, "join")) add(_lastAddedAt, t, nullptr);
    return this;
}

Sequence* Sequence::insert(float time, Tween* t) {
    if (adopt(t, "insert")) add(std::max(time, 0.0f), t, nullptr);
    return this;
}

Sequence* Sequence::prepend(Tween* t) {
    if (!adopt(t, "prepend")) return this;
    // The length is read once and every item moves back by it before the tween takes time 0. A
    // following join() then starts beside the prepended tween.
    const double len = t->fullDuration();
    for (Item& i : _items)
        i.at += len;
    _duration = static_cast<float>(_duration + len);
    add(0, t, nullptr);
    return this;
}

Sequence* Sequence::appendInterval(float seconds) {
    if (canAdd("appendInterval")) _duration += std::max(seconds, 0.0f);
    return this;
}

Sequence* Sequence::prependInterval(float seconds) {
    if (!canAdd("prependInterval")) return this;
    const float d = std::max(seconds, 0.0f);
    for (Item& i : _items)
        i.at += d;
    // The mark moves with the items, so that join() still lines up with the same tween.
    _lastAddedAt += d;
    _duration += d;
    return this;
}

Sequence* Sequence::appendCallback(Callback fn) {
    if (canAdd("appendCallback")) {
        // Callbacks leave the mark used by join() where it was: after a 1 s tween and a callback
        // at 1, a joined tween still starts with the first one, at 0.
        const double last = _lastAddedAt;
        add(_duration, nullptr, std::move(fn));
        _lastAddedAt = last;
    }
    return this;
}

Sequence* Sequence::insertCallback(float time, Callback fn) {
    if (canAdd("insertCallback")) {
        const double last = _lastAddedAt;
        add(std::max(time, 0.0f), nullptr, std::move(fn));
        _lastAddedAt = last;
    }
    return this;
}

float Sequence::childUnits(int pass) const {
    return _outerOffset + (_loopType == LoopType::Incremental ? static_cast<float>(pass) : 0.0f);
}

void Sequence::renderPass(int pass, double inPass) {
    const double d = _duration;
    // A sequence without length counts as finished at once, which avoids a division by zero.
    double lin = d > 0 ? inPass / d : 1.0;
    // Odd yoyo passes run the timeline in reverse: in a 2 s sequence, 0.5 s into pass 1 is
    // position 1.5.
    if (_loopType == LoopType::Yoyo && (pass & 1)) lin = 1 - lin;
    if (_ease != Ease::Linear) lin = evaluateEase(_ease, static_cast<float>(lin), _easeParams);
    const double t = std::clamp(lin * d, 0.0, d);
    const float units = childUnits(pass);
    // An ease that overshoots or bounces can move the position back within a pass, so the
    // direction is chosen at each call and not by pass.
    if (t >= _pos) {
        forward(_pos, t, units);
    } else {
        backward(_pos, t, units);
    }
    if (!killedFromAbove()) _pos = t;
}

void Sequence::forward(double from, double to, float units) {
    // Both ends move by the same slack, so a mark is passed once, in the frame that reaches it.
    from += kTimeEpsilon;
    to += kTimeEpsilon;
    // Index loop: the list does not change after the start, but a callback may kill us.
    for (size_t i = 0; i < _items.size(); ++i) {
        Item& item = _items[i];
        if (item.at > to) break;
        if (Tween* c = item.tween) {
            const double length = c->fullDuration();
            // Children that had already ended at the old position are left alone, so they do not
            // write over later tweens of the same property.
            if (c->_killed || from >= item.at + length) continue;
            c->_outerOffset = units * c->netProgress();
            const double local = to - kTimeEpsilon - item.at;
            // A step past the child's end still lands on it: for a child at 1 lasting 0.5 s,
            // moving from 1.4 to 1.6 clamps 0.6 to 0.5 and passes true as the second argument.
            c->goTo(std::clamp(local, 0.0, length), local + kTimeEpsilon >= length);
        } else if (from < item.at) {
            item.callback();
        }
        if (killedFromAbove()) return;
    }
}

void Sequence::backward(double from, double to, float units) {
    from -= kTimeEpsilon;
    to -= kTimeEpsilon;
    // Items are undone in reverse order, so where tweens overlap the earliest one writes last.
    for (size_t i = _items.size(); i-- > 0;) {
        Item& item = _items[i];
        // The slack was taken off above, so adding it twice leaves items up to one epsilon past
        // the old position in reach.
        if (item.at > from + 2 * kTimeEpsilon) continue;
        if (Tween* c = item.tween) {
            if (c->_killed || to >= item.at + c->fullDuration()) continue;
            c->_outerOffset = units * c->netProgress();
            c->goBackTo(std::max(to + kTimeEpsilon - item.at, 0.0));
        } else if (item.at >= to && item.at < from) {
            item.callback();
        }
        if (killedFromAbove()) return;
    }
}

void Sequence::rewindChildren() {
    // Latest first, so that tweens of one property end on the earliest one's start values.
    for (size_t i = _items.size(); i-- > 0;) {
        Tween* c = _items[i].tween;
        if (c && !c->_killed) {
            // The offset is cleared first, so the child rewinds without the shift of an earlier
            // incremental pass.
            c->_outerOffset = 0;
            c->rewind();
        }
    }
}

void Sequence::beginPass(int pass) {
    switch (_loopType) {
        case LoopType::Restart:
            rewindChildren();
            break;
        case LoopType::Incremental:
            // Children carry on from the previous pass's end, one pass further.
            for (Item& i : _items) {
                if (Tween* c = i.tween) {
                    // Only the pass state is reset; the children are not rewound, since that would
                    // undo the progress this pass builds on.
                    c->resetPasses();
                    c->_outerOffset = childUnits(pass) * c->netProgress();
                }
            }
            break;
        case LoopType::Yoyo:
            return;  // the position runs back from the end
    }
    _pos = kBeforeStart;
}

void Sequence::enterPassFromEnd(int /*pass*/) {
    // Entered from its end, a pass needs _pos there for renderPass() to walk backward. A yoyo pass
    // ends where the next begins, so its position already fits.
    if (_loopType != LoopType::Yoyo) _pos = _duration;
}

void Sequence::rewind() {
    if (_started) rewindChildren();
    resetPasses();
}

void Sequence::resetPasses() {
    Tween::resetPasses();
    _pos = kBeforeStart;
    for (Item& i : _items) {
        if (i.tween) i.tween->resetPasses();
    }
}

void Sequence::resetForReuse() {
    Tween::resetForReuse();
    // Clearing the list releases the callbacks with whatever they captured, but does not delete
    // the child tweens, which are held by plain pointer.
    _items.clear();
    _lastAddedAt = 0;
    _pos = kBeforeStart;
}

}  // namespace lw
