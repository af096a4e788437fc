#pragma once
// Decoding and rasterising off the main thread, handed back at a fixed step of the frame.
//
// The rule: a worker runs only a job's run(), a pure function of what it was given (a file's
// bytes, a density) that touches no engine object and writes no log. Everything else stays on
// the main thread: the asset (a Texture, an AudioClip) is made at once with what the game may ask
// of it (a picture's size), and its payload (pixels, samples) is handed over
//   - at frame step 1, before input, for every job that has finished (all of them, waiting if
//     need be, when loads are deterministic: headless runs and tests), or
//   - when the main thread first needs it, waiting for the job (or running it itself when no
//     worker has started it yet).
// So what the game sees never depends on thread timing; only the wall time does.
//
//   auto job = std::make_shared<MyDecode>(bytes);        // derives from LoadJob
//   AssetLoader::submit(job, [asset, job] { asset->take(job->result); });
//   ...
//   AssetLoader::settle(*job);   // main thread, when the payload is needed now
#include <functional>
#include <memory>

namespace lw {

class LoadJob {
public:
    virtual ~LoadJob() = default;
    /// True once run() has returned (any thread).
    bool done() const;

protected:
    /// The work: on a worker, or on the main thread when it needs the result first.
    virtual void run() = 0;

private:
    friend class AssetLoader;
    friend struct LoadJobAccess;
    enum class State { Queued, Running, Done };
    State _state = State::Queued;
    std::function<void()> _handOver;
};

class AssetLoader {
public:
    /// How soon a job's result is wanted. Workers take every Soon job (a file a load takes on the
    /// next frame) before any Later one (pixels or samples wanted at a first draw or play), each
    /// kind in the order submitted; of two or more workers, one takes Soon jobs only.
    enum class Urgency { Later, Soon };
    /// Queues `job`; `handOver` runs on the main thread once, when the job's result is taken.
    static void submit(std::shared_ptr<LoadJob> job, std::function<void()> handOver,
                       Urgency urgency = Urgency::Later);
    /// Main thread: finishes `job` now (runs it here when no worker has begun it, else waits) and
    /// hands it over. Counted as loading time. Nothing when it was handed over already.
    static void settle(LoadJob& job);
    /// Frame step 1: hands over every finished job; when deterministic, every job submitted.
    static void handOver();
    /// Forgets `job` without handing it over (its asset is gone); a running job finishes unseen.
    static void cancel(LoadJob& job);
    /// Waits for every job and hands each over (tests).
    static void finishAll();
    /// The end of an engine: queued jobs are dropped (an asset that still needs its payload runs
    /// its job on the main thread), running ones are waited for, nothing is handed over.
    static void abandonAll();

    /// Deterministic loads hand over every submitted job at the next frame step 1, waiting for
    /// them, so that the frame a result arrives on never depends on thread timing.
    static void setDeterministic(bool deterministic);
    static bool deterministic();
    /// Worker threads (default: one fewer than the processors, 1 to 4); 0 runs every job on the
    /// main thread when it is settled or handed over.
    static void setWorkerCount(int workers);
    static int workerCount();
    /// Jobs submitted and not yet handed over.
    static size_t pendingCount();

    // The pool's own steps (under its lock, or on the main thread).
    static void markRunning(LoadJob& job);
    static void markDone(LoadJob& job);

private:
    static void finish(LoadJob& job);
    static void give(LoadJob& job);
};

}  // namespace lw
