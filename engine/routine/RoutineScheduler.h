#pragma once
// Owns every running routine and resumes them in frame order.
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"

namespace lw {

class Component;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();

    /// Starts `r` on `owner` and runs it until its first wait.
    RoutineHandle start(Component* owner, Routine r);
    void stop(RoutineHandle h);
    void stopAll(const Component* owner);
    bool isRunning(RoutineHandle h) const;
    size_t count() const;

    /// Frame step 5: resumes every routine whose wait is over.
    void resumeFrame(uint64_t frame, double time, double realTime);
    /// Frame step 11: resumes routines waiting for the end of the frame.
    void resumeEndOfFrame(uint64_t frame);
    void clear();

    /// The routine that is running now (0 outside routines).
    uint64_t currentId() const { return _current; }
    Component* currentOwner() const;

private:
    struct Entry {
        uint64_t id = 0;
        Handle<Component> owner;
        Routine::handle_type h;
        bool stopped = false;
        bool running = false;
        bool owned = false;  // started on a component: stops when that object goes
    };
    Entry* findEntry(uint64_t id) const;
    static bool ownerGone(const Entry& e);
    bool ready(Entry& e, uint64_t frame, double time, double realTime, bool endOfFrame);
    void resume(Entry& e);
    void resumeReady(uint64_t frame, double time, double realTime, bool endOfFrame);
    void sweep();

    std::vector<std::unique_ptr<Entry>> _entries;
    uint64_t _nextId = 0;
    uint64_t _current = 0;
    int _depth = 0;
};

}  // namespace lw
