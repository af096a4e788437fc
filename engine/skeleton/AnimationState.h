#pragma once
// Plays animations on numbered tracks (any index >= 0) and poses a skeleton with them.
//
//   AnimationState state(data);
//   state.onComplete().add([](int track, float trackTime, float end) { ... });
//   state.setAnimation(0, "1", true);
//   state.update(dt);          // advances time, reports completed passes
//   state.apply(skeleton);     // tracks in ascending order; higher ones override lower ones
//   skeleton.updateWorldTransform();
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/skeleton/SkeletonData.h"

namespace lw {

class Skeleton;

/// What a track is playing.
struct TrackEntry {
    const Animation* animation = nullptr;
    int trackIndex = 0;
    bool loop = false;
    /// Seconds since the entry started, counting any start time; it keeps running past the end.
    /// Kept in double so that a loop left running for hours keeps its pace.
    double trackTime = 0;

    /// The end of one pass of the animation.
    float animationEnd() const { return animation->duration; }
    /// Time within the current pass: wraps when looping, stops at the end otherwise.
    float animationTime() const;
    /// A non-looping entry that has reached its end (it holds its last pose).
    bool isComplete() const { return !loop && trackTime >= animationEnd(); }
};

class AnimationState {
public:
    /// Completion: (track index, track time, animation end), after every pass of a looping entry
    /// and once at the end of a non-looping one. floor(track time / end) is the pass count.
    using CompleteEvent = Event<int, float, float>;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data = nullptr);

    const std::shared_ptr<const SkeletonData>& data() const { return _data; }
    /// Replaces the data; every track is cleared.
    void setData(std::shared_ptr<const SkeletonData> data);

    /// Plays `name` on `track` from `startTime` seconds into it, replacing what the track played.
    /// An unknown name or a negative track logs a warning and changes nothing; returns false then.
    bool setAnimation(int track, std::string_view name, bool loop, float startTime = 0);
    bool setAnimation(int track, const Animation* animation, bool loop, float startTime = 0);
    void clearTracks();
    void clearTrack(int track);

    /// A copy of the entry playing on `track`, or nothing.
    std::optional<TrackEntry> current(int track) const;
    /// The number of tracks that play something.
    size_t trackCount() const { return _tracks.size(); }

    CompleteEvent& onComplete() { return _onComplete; }

    /// Multiplies the time given to update().
    float timeScale = 1;

    /// Advances every track by `dt` seconds and reports the passes completed. Listeners may
    /// change the tracks; completions of entries that were replaced or cleared meanwhile are
    /// dropped.
    void update(float dt);
    /// Poses `skeleton` with every track, in ascending track order.
    void apply(Skeleton& skeleton) const;

private:
    struct Track {
        TrackEntry entry;
        uint32_t serial = 0;
        // Pass boundaries already reported (looping) or whether the end was (non-looping).
        int64_t reported = 0;
    };
    struct Completion {
        int track;
        uint32_t serial;
        float trackTime;
        float end;
    };
    Track* findTrack(int track);
    void queueCompletions(Track& t);
    void dispatch();

    std::shared_ptr<const SkeletonData> _data;
    std::vector<Track> _tracks;  // sorted by track index
    std::vector<Completion> _pending;
    mutable PoseMask _mask;
    CompleteEvent _onComplete;
    uint32_t _nextSerial = 0;
    bool _dispatching = false;
};

}  // namespace lw
