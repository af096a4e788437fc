/*
 * Advances tracks through their animations, reports finished passes and writes the resulting pose
 * into a skeleton. An update first moves the track times and queues the boundaries they crossed;
 * listeners run only after that walk, so they may change the track list. A serial ties each queued
 * completion to the entry that earned it. The list stays sorted by index, which gives posing its
 * priority order. Entries point into the shared data's animations, so swapping the data empties
 * the list.
 */
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/skeleton/Skeleton.h"

namespace lw {

namespace {

constexpr int kMaxNudges = 4;
// Far beyond any real pass count; keeps the conversion to an integer defined.
constexpr double kMaxPasses = 1e15;

// The pass count of `trackTime` with exact arithmetic (n * end is exact in double).
int64_t completedPasses(double trackTime, float end) {
    // The division rounds, so its floor can be off near a boundary; the two loops settle it by
    // comparing whole multiples of `end` with the time. For 5 s and a 2 s pass, floor(2.5) is 2,
    // and 4 <= 5 < 6 confirms it.
    double t = trackTime, e = end;
    double q = std::floor(t / e);
    if (!(q < kMaxPasses)) return static_cast<int64_t>(kMaxPasses);
    auto n = static_cast<int64_t>(q);
    while (n > 0 && static_cast<double>(n) * e > t)
        --n;
    while (static_cast<double>(n + 1) * e <= t)
        ++n;
    return n;
}

// True when a listener that divides `r` by `end`, in float or in double, finds pass `n`.
bool showsPass(float r, int64_t n, float end) {
    double lo = static_cast<double>(n) * end, hi = static_cast<double>(n + 1) * end;
    if (!(r >= lo && r < hi)) return false;
    // Just below the upper boundary the float quotient can round up to n + 1 although the double
    // range test passed, so both must agree.
    return static_cast<int64_t>(std::floor(r / end)) == n;
}

// `candidate` if it reads as pass `n`, else the first time after the boundary of pass `n` that
// does.
float passTime(float candidate, int64_t n, float end) {
    if (showsPass(candidate, n, end)) return candidate;
    auto r = static_cast<float>(static_cast<double>(n) * end);
    // Rounding the boundary to float can land just below it, which reads as the pass before, so
    // step up one float at a time.
    for (int i = 0; i < kMaxNudges && !showsPass(r, n, end); ++i) {
        r = std::nextafter(r, std::numeric_limits<float>::infinity());
    }
    return r;
}

}  // namespace

float TrackEntry::animationTime() const {
    float end = animationEnd();
    if (end <= 0) return 0;
    if (loop) return static_cast<float>(std::fmod(trackTime, static_cast<double>(end)));
    return static_cast<float>(std::min(trackTime, static_cast<double>(end)));
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {}

void AnimationState::setData(std::shared_ptr<const SkeletonData> data) {
    _data = std::move(data);
    clearTracks();
}

bool AnimationState::setAnimation(int track, std::string_view name, bool loop, float startTime) {
    const Animation* anim = _data ? _data->findAnimation(name) : nullptr;
    if (!anim) {
        Log::warning("skeleton \"" + (_data ? _data->name() : std::string("(none)")) +
                     "\": no animation \"" + std::string(name) + "\"");
        return false;
    }
    return setAnimation(track, anim, loop, startTime);
}

bool AnimationState::setAnimation(int track, const Animation* animation, bool loop,
                                  float startTime) {
    if (!animation) return false;
    // Bone and slot indices of another skeleton's animation would point anywhere.
    const Animation* first =
        _data && !_data->animations().empty() ? _data->animations().data() : nullptr;
    if (!first || animation < first || animation >= first + _data->animations().size()) {
        Log::warning("skeleton \"" + (_data ? _data->name() : std::string("(none)")) +
                     "\": animation \"" + animation->name + "\" belongs to another skeleton");
        return false;
    }
    if (track < 0) {
        Log::warning("skeleton \"" + (_data ? _data->name() : std::string("(none)")) +
                     "\": track " + std::to_string(track) + " is negative");
        return false;
    }
    // The negated test turns NaN into 0 along with negative times.
    if (!(startTime > 0)) startTime = 0;
    auto it =
        std::lower_bound(_tracks.begin(), _tracks.end(), track,
                         [](const Track& t, int index) { return t.entry.trackIndex < index; });
    if (it == _tracks.end() || it->entry.trackIndex != track) it = _tracks.insert(it, Track{});
    Track& t = *it;
    t.entry.animation = animation;
    t.entry.trackIndex = track;
    t.entry.loop = loop;
    t.entry.trackTime = startTime;
    // The fresh serial makes dispatch() drop completions still queued for the entry replaced here.
    t.serial = ++_nextSerial;
    float end = animation->duration;
    // Passes skipped by the start time count as reported: starting at 5 s in a 2 s loop stores 2,
    // so the first completion comes at 6 s, for pass 3.
    t.reported = (loop && end > 0) ? completedPasses(startTime, end) : 0;
    return true;
}

void AnimationState::clearTracks() {
    _tracks.clear();
}

void AnimationState::clearTrack(int track) {
    std::erase_if(_tracks, [track](const Track& t) { return t.entry.trackIndex == track; });
}

AnimationState::Track* AnimationState::findTrack(int track) {
    for (Track& t : _tracks) {
        if (t.entry.trackIndex == track) return &t;
    }
    return nullptr;
}

std::optional<TrackEntry> AnimationState::current(int track) const {
    for (const Track& t : _tracks) {
        if (t.entry.trackIndex == track) return t.entry;
    }
    return std::nullopt;
}

void AnimationState::update(float dt) {
    if (_dispatching) {
        Log::warning("AnimationState::update from a completion listener is ignored");
        return;
    }
    float step = dt * timeScale;
    if (!std::isfinite(step)) return;
    for (Track& t : _tracks) {
        t.entry.trackTime += step;
        queueCompletions(t);
    }
    if (!_pending.empty()) dispatch();
}

void AnimationState::queueCompletions(Track& t) {
    const TrackEntry& e = t.entry;
    float end = e.animationEnd();
    // A looping entry of zero length is handled here too, because its passes cannot be counted by
    // division; it reports once.
    if (!e.loop || end <= 0) {
        if (t.reported > 0 || e.trackTime < end) return;
        t.reported = 1;
        auto time = static_cast<float>(e.trackTime);
        // A large overshoot would read as a later pass: with a 2 s end, a track time of 5 s is
        // reported as 2 s.
        if (end > 0) time = passTime(time, 1, end);
        _pending.push_back({e.trackIndex, t.serial, time, end});
        return;
    }
    int64_t passes = completedPasses(e.trackTime, end);
    // One long step can cross several boundaries, and each gets its own completion. Only the last
    // carries the real time; the candidate 0 cannot read as pass 1 or later, so passTime() moves
    // the others to their boundary. Going from 1 s to 5 s in a 2 s loop reports 2 s, then 5 s.
    while (t.reported < passes) {
        ++t.reported;
        float candidate = t.reported == passes ? static_cast<float>(e.trackTime) : 0;
        _pending.push_back({e.trackIndex, t.serial, passTime(candidate, t.reported, end), end});
    }
}

void AnimationState::dispatch() {
    _dispatching = true;
    for (size_t i = 0; i < _pending.size(); ++i) {
        Completion c = _pending[i];
        // Looked up again for each completion, since an earlier listener may have cleared,
        // replaced or moved the track.
        Track* t = findTrack(c.track);
        if (!t || t->serial != c.serial) continue;
        _onComplete.invoke(c.track, c.trackTime, c.end);
    }
    _pending.clear();
    _dispatching = false;
}

void AnimationState::apply(Skeleton& skeleton) const {
    // Bone and slot indices fit only the data they came from, so a skeleton built on other data is
    // left untouched.
    if (skeleton.data() != _data || !_data) return;
    if (_tracks.size() == 1) {
        _tracks[0].entry.animation->apply(skeleton, _tracks[0].entry.animationTime());
        return;
    }
    // Highest first, each channel written once: what a higher track keys is never sampled below it.
    _mask.reset(skeleton.bones().size(), skeleton.slots().size());
    for (auto it = _tracks.rbegin(); it != _tracks.rend(); ++it) {
        it->entry.animation->applyUnclaimed(skeleton, it->entry.animationTime(), _mask);
    }
}

}  // namespace lw
