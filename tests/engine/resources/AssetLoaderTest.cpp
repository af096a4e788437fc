// The asset loader: payloads decoded on workers reach the main thread at frame step 1 (every one
// of them when deterministic) or when first needed, and never after their asset is gone.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LoaderSettings.h"
#include "TempAssets.h"
#include "engine/core/Engine.h"
#include "engine/render/RasterCache.h"
#include "engine/render/Texture.h"
#include "engine/resources/AssetLoader.h"

namespace lw {
namespace {

namespace fs = std::filesystem;

/// A job that holds its worker until released.
class GateJob : public LoadJob {
public:
    // Opens the gate for good. It may be called before the job runs, which then passes without
    // waiting.
    void release() {
        {
            std::lock_guard<std::mutex> lock(_m);
            _open = true;
        }
        // Notifies after the lock is given up, so the woken worker does not run straight into a
        // mutex that is still held.
        _cv.notify_all();
    }
    // Atomic because the tests read these flags on the main thread while a worker sets them.
    std::atomic<bool> started{false};
    std::atomic<bool> ran{false};

protected:
    void run() override {
        started = true;
        std::unique_lock<std::mutex> lock(_m);
        // The condition covers both a release that came before the wait and a wake-up without
        // cause.
        _cv.wait(lock, [&] { return _open; });
        ran = true;
    }

private:
    std::mutex _m;
    std::condition_variable _cv;
    bool _open = false;
};

/// A job that notes, in a shared list, when it ran.
class OrderJob : public LoadJob {
public:
    // Keeps references, so the mutex and the list must outlive the job.
    OrderJob(int id, std::mutex& m, std::vector<int>& order) : _id(id), _m(m), _order(order) {}

protected:
    void run() override {
        std::lock_guard<std::mutex> lock(_m);
        _order.push_back(_id);
    }

private:
    int _id;
    std::mutex& _m;
    std::vector<int>& _order;
};

/// Waits up to 10 s for `condition` (a worker's doing).
template <class F>
bool eventually(F condition) {
    // The steady clock is not moved by changes to the system time, so the limit holds.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class AssetLoaderTest : public ::testing::Test {
protected:
    // Lives as long as the fixture, which is made anew for each test, while the tests change
    // AssetLoader's static settings.
    testing::LoaderSettings restored;
};

TEST_F(AssetLoaderTest, DeterministicLoadsAreAllHandedOverAtTheNextFrame) {
    Engine engine;
    AssetLoader::setWorkerCount(2);
    std::vector<int> handed;
    std::vector<std::shared_ptr<GateJob>> jobs;
    for (int i = 0; i < 3; ++i) {
        auto job = std::make_shared<GateJob>();
        // Opened before it is submitted, because a deterministic frame waits for each job and
        // nothing could open the gate during that wait.
        job->release();
        jobs.push_back(job);
        // The index is captured by value, as the callback runs long after this turn of the loop.
        AssetLoader::submit(job, [&handed, i] { handed.push_back(i); });
    }
    EXPECT_TRUE(handed.empty()) << "nothing is handed over outside frame step 1";
    engine.frame(1.0f / 60);
    EXPECT_EQ(handed, (std::vector<int>{0, 1, 2})) << "in the order asked for";
    EXPECT_EQ(AssetLoader::pendingCount(), 0u);
}

TEST_F(AssetLoaderTest, AWindowTakesWhatIsReadyAndWaitsOnlyWhenItMust) {
    Engine engine;
    // Needed here: a deterministic frame would wait for the slow job, which is released only after
    // the frames.
    AssetLoader::setDeterministic(false);
    AssetLoader::setWorkerCount(1);
    auto slow = std::make_shared<GateJob>();
    bool handed = false;
    AssetLoader::submit(slow, [&] { handed = true; });
    for (int i = 0; i < 3; ++i)
        engine.frame(1.0f / 60);
    EXPECT_FALSE(handed) << "a job still running does not hold the frame up";
    slow->release();
    // Waits for this one job and hands it over on the spot, without another frame.
    AssetLoader::settle(*slow);
    EXPECT_TRUE(handed);
    EXPECT_TRUE(slow->ran);
}

TEST_F(AssetLoaderTest, SoonJobsRunFirstAndHandOverInTheOrderAsked) {
    Engine engine;
    AssetLoader::setWorkerCount(1);
    auto gate = std::make_shared<GateJob>();
    std::vector<int> handed;
    AssetLoader::submit(gate, [&] { handed.push_back(0); });
    // The only worker must be stuck in the gate before the others are submitted. Otherwise it
    // could start job 1 before the soon ones are queued, and the order would be left to chance.
    ASSERT_TRUE(eventually([&] { return gate->started.load(); }));
    std::mutex m;
    std::vector<int> ran;
    const std::pair<int, AssetLoader::Urgency> jobs[] = {{1, AssetLoader::Urgency::Later},
                                                         {2, AssetLoader::Urgency::Soon},
                                                         {3, AssetLoader::Urgency::Later},
                                                         {4, AssetLoader::Urgency::Soon}};
    for (auto [id, urgency] : jobs)
        AssetLoader::submit(
            std::make_shared<OrderJob>(id, m, ran), [&handed, id] { handed.push_back(id); },
            urgency);
    gate->release();
    // All run by the worker (a hand-over would run a job no worker began itself).
    ASSERT_TRUE(eventually([&] {
        // The worker may be adding to the list at this moment, so its size is read under the same
        // mutex.
        std::lock_guard<std::mutex> lock(m);
        return ran.size() == 4;
    }));
    engine.frame(1.0f / 60);
    EXPECT_EQ(ran, (std::vector<int>{2, 4, 1, 3})) << "soon ones first, each kind in turn";
    EXPECT_EQ(handed, (std::vector<int>{0, 1, 2, 3, 4})) << "handed over as submitted";
}

TEST_F(AssetLoaderTest, ALongLaterJobOnEveryOtherWorkerLeavesOneForSoonJobs) {
    AssetLoader::setWorkerCount(2);
    auto first = std::make_shared<GateJob>(), second = std::make_shared<GateJob>();
    AssetLoader::submit(first, [] {});
    AssetLoader::submit(second, [] {});
    // The first job now holds one of the two workers. The other is kept free for soon jobs, so the
    // second later job stays queued.
    ASSERT_TRUE(eventually([&] { return first->started.load(); }));
    auto soon = std::make_shared<GateJob>();
    soon->release();
    AssetLoader::submit(
        soon, [] {}, AssetLoader::Urgency::Soon);
    EXPECT_TRUE(eventually([&] { return soon->done(); })) << "run while both later jobs wait";
    EXPECT_FALSE(second->started) << "the second later job waits for the first's worker";
    first->release();
    // Once the first worker is free again, it takes the waiting job.
    EXPECT_TRUE(eventually([&] { return second->started.load(); }));
    second->release();
    AssetLoader::finishAll();
    EXPECT_TRUE(second->ran);
}

TEST_F(AssetLoaderTest, AJobNoWorkerBeganRunsOnTheMainThreadWhenSettled) {
    // With no workers, the job stays untouched until someone needs its result.
    AssetLoader::setWorkerCount(0);
    auto job = std::make_shared<GateJob>();
    // Must come before settle, which runs the job on this same thread: a closed gate would block
    // the only thread that could open it.
    job->release();
    bool handed = false;
    AssetLoader::submit(job, [&] { handed = true; });
    EXPECT_FALSE(job->ran);
    AssetLoader::settle(*job);
    EXPECT_TRUE(job->ran);
    EXPECT_TRUE(handed);
}

TEST_F(AssetLoaderTest, ACancelledJobIsNeverHandedOver) {
    Engine engine;
    AssetLoader::setWorkerCount(1);
    auto job = std::make_shared<GateJob>();
    bool handed = false;
    AssetLoader::submit(job, [&] { handed = true; });
    // The worker may already be inside the job. Cancelling does not stop it there, but its
    // callback is dropped when it ends, and it no longer counts as pending.
    AssetLoader::cancel(*job);
    job->release();
    engine.frame(1.0f / 60);
    EXPECT_FALSE(handed);
    EXPECT_EQ(AssetLoader::pendingCount(), 0u);
}

TEST_F(AssetLoaderTest, AnOpenedPictureHasItsSizeAtOnceAndTheSamePixelsAsALoadedOne) {
    testing::TempDir dir;
    // A fresh, empty folder, so rasters kept from earlier runs cannot stand in for decoding.
    RasterCache::setFolder(dir.path() / "cache");
    const fs::path file = fs::path(LW_TEST_DATA) / "red_blue.svg";
    const fs::path png = fs::path(LW_TEST_DATA) / "green_top.png";
    // Without workers the decoding is left to the thread that asks for the pixels; with two it may
    // be done in the background. The result has to be the same.
    for (int workers : {0, 2}) {
        SCOPED_TRACE(workers);
        AssetLoader::setWorkerCount(workers);
        for (const fs::path& f : {file, png}) {
            std::string error;
            auto opened = Texture::open(f, true, 1, error);
            ASSERT_NE(opened, nullptr) << error;
            auto loaded = Texture::load(f, true, 1, error);
            ASSERT_NE(loaded, nullptr) << error;
            EXPECT_EQ(opened->width(), loaded->width());
            EXPECT_EQ(opened->height(), loaded->height());
            std::vector<Pixel> a, b;
            // Asking for pixels waits for the decoding if need be, which is why decoding() must be
            // false afterwards.
            ASSERT_TRUE(opened->readBlock(0, 0, opened->width(), opened->height(), a));
            ASSERT_TRUE(loaded->readBlock(0, 0, loaded->width(), loaded->height(), b));
            EXPECT_EQ(a, b);
            EXPECT_FALSE(opened->decoding());
        }
    }
    // A picture dropped before it was decoded leaves nothing behind.
    {
        std::string error;
        // Goes out of scope at the end of this block, perhaps with its decoding still queued. It
        // asks for density 2, where the loop used 1.
        auto dropped = Texture::open(file, false, 2, error);
        ASSERT_NE(dropped, nullptr);
    }
    AssetLoader::finishAll();
    EXPECT_EQ(AssetLoader::pendingCount(), 0u);
    // Moves the cache off the temporary folder before that folder's object goes out of scope.
    RasterCache::setFolder(RasterCache::defaultFolder());
}

}  // namespace
}  // namespace lw
