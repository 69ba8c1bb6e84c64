#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "engine/io/Image.h"
#include "engine/io/WorkerPool.h"
#include "engine/render/PictureDecodeJob.h"

using namespace stage;

namespace {

// Counts its runs; optionally holds its thread until `gate` opens.
class CountingJob : public WorkerPool::Job {
public:
    explicit CountingJob(std::atomic<bool>* gate = nullptr) : gate_(gate) {}
    int runs() const { return runs_.load(); }
    std::thread::id ranOn() const { return ranOn_; }

protected:
    void run() override {
        if (gate_)
            while (!gate_->load()) std::this_thread::yield();
        ranOn_ = std::this_thread::get_id();
        runs_.fetch_add(1);
    }

private:
    std::atomic<bool>* gate_;
    std::atomic<int> runs_{0};
    std::thread::id ranOn_;
};

std::vector<std::shared_ptr<CountingJob>> submitMany(int n, std::atomic<bool>* gate = nullptr) {
    std::vector<std::shared_ptr<CountingJob>> jobs;
    for (int i = 0; i < n; ++i) {
        jobs.push_back(std::make_shared<CountingJob>(gate));
        WorkerPool::getInstance()->submit(jobs.back());
    }
    return jobs;
}

}  // namespace

class WorkerPoolTest : public ::testing::Test {
protected:
    void TearDown() override { WorkerPool::destroyInstance(); }
};

// Workers and the finishing thread race for the same jobs: each runs once,
// and its result is there when finish() returns.
TEST_F(WorkerPoolTest, EveryJobRunsOnceWhoeverTakesIt) {
    EXPECT_GE(WorkerPool::getInstance()->getThreadCount(), 1u);
    auto jobs = submitMany(300);
    for (auto& job : jobs) {
        job->finish();
        EXPECT_TRUE(job->isDone());
        EXPECT_EQ(job->runs(), 1);
        EXPECT_NE(job->ranOn(), std::thread::id());
    }
}

// With every worker held, what is queued behind them is run by whoever
// finishes it, on that thread; a cancelled job never runs at all.
TEST_F(WorkerPoolTest, QueuedJobsRunWhereFinishedAndCancelledOnesNever) {
    std::atomic<bool> gate{false};
    auto holders = submitMany(static_cast<int>(WorkerPool::getInstance()->getThreadCount()), &gate);
    auto queued = submitMany(4);
    queued[1]->cancel();
    queued[0]->finish();
    EXPECT_EQ(queued[0]->ranOn(), std::this_thread::get_id());
    gate = true;
    for (auto& job : holders) job->finish();
    queued[1]->finish();  // returns at once: there is nothing to wait for
    EXPECT_EQ(queued[1]->runs(), 0);
    EXPECT_FALSE(queued[1]->isDone());
    for (int i : {2, 3}) {
        queued[i]->finish();
        EXPECT_EQ(queued[i]->runs(), 1);
    }
}

// Ending the pool (as ending every process-wide object does) loses no job:
// the workers finish what they hold, and the rest still run when finished.
TEST_F(WorkerPoolTest, EndingThePoolLosesNoJob) {
    std::atomic<bool> gate{false};
    auto held = submitMany(static_cast<int>(WorkerPool::getInstance()->getThreadCount()), &gate);
    auto queued = submitMany(50);
    std::thread opener([&gate] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        gate = true;
    });
    destroyAllInstances();
    opener.join();
    EXPECT_FALSE(WorkerPool::hasInstance());
    for (auto* list : {&held, &queued})
        for (auto& job : *list) {
            job->finish();
            EXPECT_EQ(job->runs(), 1);
        }
    EXPECT_FALSE(WorkerPool::hasInstance());  // finishing needs no pool
}

// Picture files decoded on the workers, many at once: the premultiplied rows
// and the alpha the main thread would have made from the same bytes.
TEST_F(WorkerPoolTest, DecodesPictureFilesAsTheMainThreadWould) {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(SALON_SOURCE_DIR "/resources/image"))
        if (e.path().extension() == ".png") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    files.resize(std::min<size_t>(files.size(), 24));
    std::vector<std::shared_ptr<PictureDecodeJob>> jobs;
    for (const std::string& f : files) {
        std::vector<unsigned char> bytes;
        ASSERT_TRUE(Image::readFile(f, bytes));
        jobs.push_back(std::make_shared<PictureDecodeJob>(f, std::move(bytes)));
        WorkerPool::getInstance()->submit(jobs.back());
    }
    for (size_t i = 0; i < files.size(); ++i) {
        jobs[i]->finish();
        ASSERT_TRUE(jobs[i]->succeeded()) << jobs[i]->getFailure();
        Image want;
        ASSERT_TRUE(want.initWithImageFile(files[i]));
        std::vector<uint8_t> alpha;
        for (size_t p = 3; p < want.getDataLen(); p += 4) alpha.push_back(want.getData()[p]);
        if (std::all_of(alpha.begin(), alpha.end(), [](uint8_t a) { return a == 255; }))
            alpha.clear();
        EXPECT_EQ(jobs[i]->takeAlphaMask().bytes(), alpha) << files[i];
        want.premultiplyAlpha();
        const Image& got = jobs[i]->getImage();
        ASSERT_EQ(got.getDataLen(), want.getDataLen());
        EXPECT_TRUE(std::equal(want.getData(), want.getData() + want.getDataLen(), got.getData()))
            << files[i];
    }
}
