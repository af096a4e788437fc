#include "engine/resources/AssetLoader.h"

#include <SDL.h>
#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/FrameTiming.h"

namespace lw {

namespace {

constexpr int kMaxDefaultWorkers = 4;
constexpr int kMaxWorkers = 64;
constexpr int kWorkerNice = 10;
// Blocks this large (pixels, samples) are mapped on their own and go back to the system when
// freed. Without a fixed threshold glibc raises it as big blocks are freed, and the pictures
// decoded on workers and freed on the main thread then stay in the workers' heaps (tens of MB).
constexpr int kOwnMappingBytes = 128 * 1024;
// What workers allocate and the main thread frees (parsed files, small pictures) shares this many
// heaps: one per worker would each keep its own freed blocks (30-40 MB in a window).
constexpr int kHeaps = 2;
// Set as the program starts, before any thread: glibc fixes its number of heaps when a second
// thread first allocates, so set when the first worker starts it came too late.
const bool kHeapsSet = [] {
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
    mallopt(M_ARENA_MAX, kHeaps);
    return true;
}();

int defaultWorkers() {
    if (const char* env = std::getenv("LW_LOADER_THREADS"); env && *env)
        return std::clamp(std::atoi(env), 0, kMaxWorkers);
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, kMaxDefaultWorkers);
}

struct Pool {
    std::mutex mutex;
    std::condition_variable work;  // a job was queued, or the pool stops
    std::condition_variable done;  // a job finished
    // Queued jobs by urgency: workers empty the first before taking from the second.
    std::deque<std::shared_ptr<LoadJob>> soon, later;
    std::vector<std::thread> threads;
    bool stopping = false;
    int running = 0;
    int runningLater = 0;  // of them, Later jobs
    int wanted = defaultWorkers();
    // Main thread only: submitted and not yet handed over, in the order they were submitted.
    std::vector<std::shared_ptr<LoadJob>> pending;
    bool deterministic = true;

    ~Pool() { stop(); }

    // One worker is kept from Later jobs, so that a Soon job never waits for a long decode.
    int laterSlots() const { return std::max(1, static_cast<int>(threads.size()) - 1); }

    bool canTake() const {
        return !soon.empty() || (!later.empty() && runningLater < laterSlots());
    }

    /// The next job a worker takes (canTake() is true); `isLater` says from which queue.
    std::shared_ptr<LoadJob> next(bool& isLater) {
        isLater = soon.empty();
        std::deque<std::shared_ptr<LoadJob>>& from = isLater ? later : soon;
        std::shared_ptr<LoadJob> job = std::move(from.front());
        from.pop_front();
        return job;
    }

    /// Takes `job` out of the queue, if it is there.
    void unqueue(const LoadJob& job) {
        for (auto* q : {&soon, &later}) {
            auto it = std::find_if(q->begin(), q->end(),
                                   [&](const auto& queuedJob) { return queuedJob.get() == &job; });
            if (it != q->end()) {
                q->erase(it);
                return;
            }
        }
    }

    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        work.notify_all();
        for (std::thread& t : threads)
            t.join();
        threads.clear();
        stopping = false;
    }
};

Pool& pool() {
    static Pool p;
    return p;
}

}  // namespace

// Friend access for the pool's workers and the main thread.
struct LoadJobAccess {
    static void run(LoadJob& job) { job.run(); }
};

bool LoadJob::done() const {
    std::lock_guard<std::mutex> lock(pool().mutex);
    return _state == State::Done;
}

namespace {

void workerLoop() {
    pthread_setname_np(pthread_self(), "lw-loader");
    // Frames come first: the main thread wins every core it competes with a worker for.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWorkerNice);
    Pool& p = pool();
    for (;;) {
        std::shared_ptr<LoadJob> job;
        bool isLater = false;
        {
            std::unique_lock<std::mutex> lock(p.mutex);
            p.work.wait(lock, [&] { return p.stopping || p.canTake(); });
            if (p.stopping) break;
            job = p.next(isLater);
            AssetLoader::markRunning(*job);
            ++p.running;
            if (isLater) ++p.runningLater;
        }
        LoadJobAccess::run(*job);
        {
            std::lock_guard<std::mutex> lock(p.mutex);
            AssetLoader::markDone(*job);
            --p.running;
            if (isLater) --p.runningLater;
        }
        p.done.notify_all();
        // Its slot may be what a queued Later job waits for.
        if (isLater) p.work.notify_one();
    }
    // Jobs decode through SDL, which keeps an error text per thread that only its own threads
    // free.
    SDL_TLSCleanup();
}

}  // namespace

void AssetLoader::markRunning(LoadJob& job) {
    job._state = LoadJob::State::Running;
}

void AssetLoader::markDone(LoadJob& job) {
    job._state = LoadJob::State::Done;
}

void AssetLoader::submit(std::shared_ptr<LoadJob> job, std::function<void()> handOver,
                         Urgency urgency) {
    Pool& p = pool();
    job->_handOver = std::move(handOver);
    p.pending.push_back(job);
    if (p.wanted <= 0) return;
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        (urgency == Urgency::Soon ? p.soon : p.later).push_back(std::move(job));
        // SDL works out the CPU's features on first use without a lock; two threads doing it
        // at once can lose bits for good (then no audio converter is chosen and every Ogg
        // clip fails to decode). Settle it here, before there is a second thread.
        if (p.threads.empty()) SDL_HasSSE2();
        while (static_cast<int>(p.threads.size()) < p.wanted)
            p.threads.emplace_back(workerLoop);
    }
    p.work.notify_one();
}

void AssetLoader::finish(LoadJob& job) {
    Pool& p = pool();
    bool runHere = false;
    {
        std::unique_lock<std::mutex> lock(p.mutex);
        if (job._state == LoadJob::State::Queued) {
            p.unqueue(job);
            job._state = LoadJob::State::Running;
            runHere = true;
        } else {
            p.done.wait(lock, [&] { return job._state == LoadJob::State::Done; });
        }
    }
    if (runHere) {
        job.run();
        std::lock_guard<std::mutex> lock(p.mutex);
        job._state = LoadJob::State::Done;
    }
}

void AssetLoader::give(LoadJob& job) {
    Pool& p = pool();
    auto it = std::find_if(p.pending.begin(), p.pending.end(),
                           [&](const auto& q) { return q.get() == &job; });
    if (it == p.pending.end()) return;
    // Kept alive through its hand-over, which may drop the asset's own reference.
    std::shared_ptr<LoadJob> keep = std::move(*it);
    p.pending.erase(it);
    std::function<void()> fn = std::move(keep->_handOver);
    keep->_handOver = nullptr;
    if (fn) fn();
}

void AssetLoader::settle(LoadJob& job) {
    LoadTime::Scope loading;
    finish(job);
    give(job);
}

void AssetLoader::handOver() {
    Pool& p = pool();
    if (p.pending.empty()) return;
    LoadTime::Scope loading;
    // Hand-overs may submit more jobs: those wait for the next frame.
    std::vector<std::shared_ptr<LoadJob>> batch = p.pending;
    for (const auto& job : batch) {
        // Without workers nothing else would ever run them.
        if (p.deterministic || p.wanted <= 0) {
            finish(*job);
        } else if (!job->done()) {
            continue;
        }
        give(*job);
    }
}

void AssetLoader::cancel(LoadJob& job) {
    Pool& p = pool();
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        if (job._state == LoadJob::State::Queued) p.unqueue(job);
    }
    auto it = std::find_if(p.pending.begin(), p.pending.end(),
                           [&](const auto& q) { return q.get() == &job; });
    if (it != p.pending.end()) p.pending.erase(it);
    job._handOver = nullptr;
}

void AssetLoader::finishAll() {
    Pool& p = pool();
    while (!p.pending.empty()) {
        std::shared_ptr<LoadJob> job = p.pending.front();
        settle(*job);
    }
}

void AssetLoader::abandonAll() {
    Pool& p = pool();
    {
        std::unique_lock<std::mutex> lock(p.mutex);
        p.soon.clear();
        p.later.clear();
        p.done.wait(lock, [&] { return p.running == 0; });
    }
    for (const auto& job : p.pending)
        job->_handOver = nullptr;
    p.pending.clear();
}

void AssetLoader::setDeterministic(bool deterministic) {
    pool().deterministic = deterministic;
}

bool AssetLoader::deterministic() {
    return pool().deterministic;
}

void AssetLoader::setWorkerCount(int workers) {
    Pool& p = pool();
    finishAll();
    p.stop();
    p.wanted = std::max(0, workers);
}

int AssetLoader::workerCount() {
    return pool().wanted;
}

size_t AssetLoader::pendingCount() {
    return pool().pending.size();
}

}  // namespace lw
