/*
 * Owns the update loop over the top-level tweens and recycles dead ones through pools, one per
 * type slot. New tweens enter _roots through adoptNew(), and update() advances them in that order.
 * Killing only marks a tween; compact() later removes it from the list and release() puts it in
 * its pool. The bulk operations and queries walk the same list, skipping killed tweens and those
 * inside a sequence, which are reached only through their parent.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Engine.h"

namespace lw {

namespace {
// Incremented before use, so the first manager gets 1 and the 0 of an empty TweenRef matches none.
uint64_t g_managerSerial = 0;
uint32_t g_typeSlots = 0;
// Room for the usual number of live tweens before the first frame.
constexpr size_t kInitialCapacity = 256;
}  // namespace

// Hands out consecutive numbers, which serve as indexes into _pools.
uint32_t TweenManager::nextTypeSlot() {
    return g_typeSlots++;
}

TweenManager::TweenManager() : _serial(++g_managerSerial) {
    _roots.reserve(kInitialCapacity);
    _owned.reserve(kInitialCapacity);
}

TweenManager::~TweenManager() = default;

TweenManager& TweenManager::current() {
    return Engine::current().system<TweenManager>();
}

void TweenManager::adoptNew(Tween* t, uint32_t slot) {
    // Wipes what the previous use left behind, including the killed flag and the parent. It leaves
    // the manager, slot and serial alone, so they are set here.
    t->resetForReuse();
    t->_manager = this;
    t->_typeSlot = slot;
    t->_serial = _nextTweenSerial++;
    _roots.push_back(t);
}

// Children go first, while the sequence still lists them. The memory is kept for reuse, and serial
// 0 marks it as released.
void TweenManager::release(Tween* t) {
    if (auto* s = dynamic_cast<Sequence*>(t)) {
        for (auto& item : s->_items) {
            if (item.tween) release(item.tween);
        }
    }
    // Callbacks go now so that what they hold is freed with the tween.
    t->resetForReuse();
    // The reset has just cleared this flag, so it is set again to keep a pooled tween dead.
    t->_killed = true;
    t->_serial = 0;
    if (t->_typeSlot >= _pools.size()) _pools.resize(t->_typeSlot + 1);
    _pools[t->_typeSlot].push_back(t);
}

// Closes the gaps in place and keeps the order: live A, killed B, live C becomes A, C.
void TweenManager::compact() {
    _compactPending = false;
    size_t w = 0;
    for (size_t r = 0; r < _roots.size(); ++r) {
        Tween* t = _roots[r];
        // Owned by a sequence now, or released with one earlier in this pass.
        if (t->_parent || t->_serial == 0) continue;
        if (t->_killed) {
            release(t);
            continue;
        }
        _roots[w++] = t;
    }
    _roots.resize(w);
}

void TweenManager::update(float dt) {
    // An update() called from a tween's callback does nothing, so no tween advances twice and the
    // list is not compacted under the outer loop.
    if (_updating) return;
    _updating = true;
    if (dt > 0) {
        // Tweens made during this pass wait for the next frame: they start on their first update.
        const size_t n = _roots.size();
        // Walks by index, since a callback that makes a tween may grow _roots and move its
        // storage.
        for (size_t i = 0; i < n; ++i) {
            Tween* t = _roots[i];
            if (t->_killed || t->_parent) continue;
            // A target that is the tween's own subject is checked by the tween as it writes.
            if (t->_hasTarget && !(t->_targetIsSubject && t->_inPassValid && t->_playing)) {
                Object* o = t->_target.get();
                if (!o || o->isDestroying()) {
                    t->markKilled();  // dropped silently: no callbacks
                    continue;
                }
            }
            t->advance(dt);
        }
    }
    // Runs even when dt is 0, so tweens killed while time stands still are recycled too.
    if (_compactPending) compact();
    _updating = false;
}

template <class Match, class Op>
int TweenManager::forEachMatch(Match match, Op op) {
    // Tweens made by a callback of the operation are left alone.
    const size_t n = _roots.size();
    // Counts matches, not changes: pausing an already paused tween counts as well. Completed
    // tweens that were kept are included, which lets restart reach them.
    int count = 0;
    for (size_t i = 0; i < n; ++i) {
        Tween* t = _roots[i];
        if (t->_killed || t->_parent || !match(*t)) continue;
        op(*t);
        ++count;
    }
    return count;
}

// Appends to `out` without clearing it and returns only the number added.
template <class Match>
size_t TweenManager::collect(Match match, std::vector<Tween*>& out) const {
    size_t count = 0;
    for (Tween* t : _roots) {
        if (t->_killed || t->_parent || t->_complete || !match(*t)) continue;
        out.push_back(t);
        ++count;
    }
    return count;
}

namespace {
// The lambda holds a reference, so `id` must outlive it. An unset id matches no tween, not even
// those without an id.
auto byId(const TweenId& id) {
    return [&id](const Tween& t) { return t.id().matches(id); };
}
auto byTarget(const Object* o) {
    return [o](const Tween& t) { return t.isTarget(o); };
}
auto any() {
    return [](const Tween&) { return true; };
}
void doKill(Tween& t) {
    t.kill();
}
void doComplete(Tween& t) {
    t.complete();
}
void doPause(Tween& t) {
    t.pause();
}
void doPlay(Tween& t) {
    t.play();
}
void doRestart(Tween& t) {
    t.restart();
}
}  // namespace

int TweenManager::kill(const TweenId& id) {
    return forEachMatch(byId(id), doKill);
}
int TweenManager::killTarget(const Object* target) {
    return forEachMatch(byTarget(target), doKill);
}
// Marks only the top-level tweens. Those inside a sequence are released along with it, and their
// own onKill does not run.
int TweenManager::killAll() {
    return forEachMatch(any(), doKill);
}
int TweenManager::complete(const TweenId& id) {
    return forEachMatch(byId(id), doComplete);
}
int TweenManager::completeTarget(const Object* target) {
    return forEachMatch(byTarget(target), doComplete);
}
// An endless tween is completed too, at the end of its current pass.
int TweenManager::completeAll() {
    return forEachMatch(any(), doComplete);
}
int TweenManager::pause(const TweenId& id) {
    return forEachMatch(byId(id), doPause);
}
int TweenManager::pauseTarget(const Object* target) {
    return forEachMatch(byTarget(target), doPause);
}
int TweenManager::pauseAll() {
    return forEachMatch(any(), doPause);
}
int TweenManager::play(const TweenId& id) {
    return forEachMatch(byId(id), doPlay);
}
int TweenManager::playTarget(const Object* target) {
    return forEachMatch(byTarget(target), doPlay);
}
int TweenManager::playAll() {
    return forEachMatch(any(), doPlay);
}
int TweenManager::restart(const TweenId& id) {
    return forEachMatch(byId(id), doRestart);
}
int TweenManager::restartTarget(const Object* target) {
    return forEachMatch(byTarget(target), doRestart);
}
int TweenManager::restartAll() {
    return forEachMatch(any(), doRestart);
}

// Paused tweens and those still in their delay count as running.
bool TweenManager::isRunning(const TweenId& id) const {
    for (const Tween* t : _roots) {
        if (!t->_parent && t->isRunning() && t->id().matches(id)) return true;
    }
    return false;
}

bool TweenManager::isTargetRunning(const Object* target) const {
    for (const Tween* t : _roots) {
        if (!t->_parent && t->isRunning() && t->isTarget(target)) return true;
    }
    return false;
}

size_t TweenManager::tweensWithId(const TweenId& id, std::vector<Tween*>& out) const {
    return collect(byId(id), out);
}

// The pointers are for immediate use, as a tween may later be recycled; take ref() from one to
// keep it.
std::vector<Tween*> TweenManager::tweensWithId(const TweenId& id) const {
    std::vector<Tween*> out;
    tweensWithId(id, out);
    return out;
}

size_t TweenManager::tweensWithTarget(const Object* target, std::vector<Tween*>& out) const {
    return collect(byTarget(target), out);
}

std::vector<Tween*> TweenManager::tweensWithTarget(const Object* target) const {
    std::vector<Tween*> out;
    tweensWithTarget(target, out);
    return out;
}

size_t TweenManager::runningCount() const {
    size_t n = 0;
    for (const Tween* t : _roots)
        n += (!t->_parent && t->isRunning()) ? 1 : 0;
    return n;
}

// Counts the released tweens waiting for reuse, over all type slots.
size_t TweenManager::pooledCount() const {
    size_t n = 0;
    for (const auto& p : _pools)
        n += p.size();
    return n;
}

}  // namespace lw
