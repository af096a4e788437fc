/*
 * Runs coroutines cooperatively on the frame loop: a routine runs until a co_await stores a wait
 * in its promise, and a later pass tests that wait and resumes it. start appends an entry and runs
 * it at once; resumeFrame and resumeEndOfFrame walk the same list with different tests. Stopping
 * only marks an entry, and sweep frees the marked ones when no resume is in progress, because a
 * coroutine frame must not be destroyed while it executes. Starts can nest, so resume saves and
 * restores the current id.
 */
#include "engine/routine/RoutineScheduler.h"

#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace lw {

namespace {
// Slack in seconds for rounding in the time sums: a wait until 2.5 already ends at 2.499995.
constexpr double kTimeEpsilon = 1e-5;
}

// Runs inside the handler for the escaped exception, so the bare throw rethrows it to reach its
// message. Returning normally takes the coroutine to its final suspend; resume then sees done()
// and marks the entry stopped, and a waiting parent carries on as if the child had finished.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::error("routine stopped by an exception");
    }
}

void WaitAwaiter::await_suspend(Routine::handle_type h) {
    // Stamped when the wait begins, so that ready can hold the routine back until a later frame.
    wait.frame = Engine::current().time().frameCount;
    h.promise().wait = std::move(wait);
}

WaitAwaiter waitSeconds(float seconds) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Seconds;
    // The deadline is fixed when this is called, not when the result is awaited: at time 2.0, 0.5
    // seconds gives 2.5.
    w.until = Engine::current().time().time + seconds;
    return {std::move(w)};
}

WaitAwaiter waitSecondsRealtime(float seconds) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::RealSeconds;
    w.until = Engine::current().time().unscaledTime + seconds;
    return {std::move(w)};
}

WaitAwaiter waitFrame() {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Frame;
    return {std::move(w)};
}

WaitAwaiter waitEndOfFrame() {
    RoutineWait w;
    w.kind = RoutineWait::Kind::EndOfFrame;
    return {std::move(w)};
}

WaitAwaiter waitUntil(std::function<bool()> pred) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Until;
    w.predicate = std::move(pred);
    return {std::move(w)};
}

// The child runs to its first wait inside this call, nested in the parent's resume. If it has
// already ended, the result is 0, an id no entry has, so the parent is ready in the next frame.
uint64_t detail::startChildRoutine(Routine r) {
    RoutineScheduler& s = Engine::current().routines();
    RoutineHandle h = s.start(s.currentOwner(), std::move(r));
    return s.isRunning(h) ? h.id : 0;
}

RoutineScheduler::~RoutineScheduler() {
    clear();
}

RoutineHandle RoutineScheduler::start(Component* owner, Routine r) {
    Routine::handle_type h = r.release();
    if (!h) return {};
    auto e = std::make_unique<Entry>();
    e->id = ++_nextId;
    e->owner = Handle<Component>(owner);
    e->owned = owner != nullptr;
    e->h = h;
    Entry& ref = *e;
    // Listed before it runs, so that currentOwner and isRunning find it during the first resume.
    // `ref` survives nested starts that grow the vector, since entries are held by pointer.
    _entries.push_back(std::move(e));
    if (owner &&
        (owner->isDestroying() || !owner->gameObject() || owner->gameObject()->isDestroying())) {
        // The body never runs; the entry waits for the next sweep to free its frame.
        ref.stopped = true;
        return {ref.id};
    }
    resume(ref);
    return {ref.id};
}

RoutineScheduler::Entry* RoutineScheduler::findEntry(uint64_t id) const {
    for (auto& e : _entries) {
        if (e->id == id) return e.get();
    }
    return nullptr;
}

void RoutineScheduler::stop(RoutineHandle h) {
    if (Entry* e = findEntry(h.id)) e->stopped = true;
    sweep();
}

void RoutineScheduler::stopAll(const Component* owner) {
    for (auto& e : _entries) {
        if (e->owner.get() == owner) e->stopped = true;
    }
    sweep();
}

bool RoutineScheduler::isRunning(RoutineHandle h) const {
    Entry* e = findEntry(h.id);
    return e && !e->stopped && e->h && !e->h.done();
}

size_t RoutineScheduler::count() const {
    size_t n = 0;
    for (auto& e : _entries)
        n += !e->stopped;
    return n;
}

Component* RoutineScheduler::currentOwner() const {
    Entry* e = findEntry(_current);
    return e ? e->owner.get() : nullptr;
}

bool RoutineScheduler::ownerGone(const Entry& e) {
    // Tells a routine started without a component from one whose component has vanished, as both
    // have a null owner.
    if (!e.owned) return false;
    Component* owner = e.owner.get();
    return !owner || owner->isDestroying() || !owner->gameObject() ||
           owner->gameObject()->isDestroying();
}

bool RoutineScheduler::ready(Entry& e, uint64_t frame, double time, double realTime,
                             bool endOfFrame) {
    const RoutineWait& w = e.h.promise().wait;
    // Settled before the frame check below, so an end-of-frame wait can resume in the frame it
    // began in.
    if (endOfFrame) return w.kind == RoutineWait::Kind::EndOfFrame;
    if (w.kind == RoutineWait::Kind::EndOfFrame) return false;
    if (frame <= w.frame) return false;  // never resume in the frame the wait began
    switch (w.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::Frame:
            return true;
        case RoutineWait::Kind::Seconds:
            return time + kTimeEpsilon >= w.until;
        case RoutineWait::Kind::RealSeconds:
            return realTime + kTimeEpsilon >= w.until;
        case RoutineWait::Kind::Until:
            return !w.predicate || w.predicate();
        case RoutineWait::Kind::Child:
            // A parent stands before its child in the list, so when the child ends during a pass,
            // the parent resumes a frame later.
            return !isRunning({w.child});
        case RoutineWait::Kind::EndOfFrame:
            return false;
    }
    return false;
}

void RoutineScheduler::resume(Entry& e) {
    uint64_t previous = _current;
    _current = e.id;
    e.running = true;
    ++_depth;
    // Cleared before resuming, because the body stores its next wait during resume(); clearing
    // afterwards would erase it.
    e.h.promise().wait = {};
    e.h.resume();
    --_depth;
    e.running = false;
    _current = previous;
    if (e.h.done()) e.stopped = true;
}

void RoutineScheduler::resumeReady(uint64_t frame, double time, double realTime, bool endOfFrame) {
    // Index loop: routines started meanwhile are appended and wait for the next frame.
    size_t n = _entries.size();
    for (size_t i = 0; i < n; ++i) {
        Entry* e = _entries[i].get();
        if (e->stopped || e->running) continue;
        if (ownerGone(*e)) {
            e->stopped = true;
            continue;
        }
        if (ready(*e, frame, time, realTime, endOfFrame)) resume(*e);
    }
    sweep();
}

void RoutineScheduler::resumeFrame(uint64_t frame, double time, double realTime) {
    resumeReady(frame, time, realTime, false);
}

void RoutineScheduler::resumeEndOfFrame(uint64_t frame) {
    resumeReady(frame, 0, 0, true);
}

void RoutineScheduler::sweep() {
    // Callers further up the stack still hold entry pointers and list indexes, so marked entries
    // stay until a later sweep.
    if (_depth > 0) return;
    std::erase_if(_entries, [](const std::unique_ptr<Entry>& e) {
        if (!e->stopped || e->running) return false;
        // A coroutine handle does not own its frame; without this call the frame and the routine's
        // locals would leak.
        if (e->h) e->h.destroy();
        return true;
    });
}

void RoutineScheduler::clear() {
    for (auto& e : _entries) {
        if (e->h && !e->running) e->h.destroy();
        e->h = {};
    }
    _entries.clear();
}

}  // namespace lw
