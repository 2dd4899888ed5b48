#include "sdk/common/sdk_thread.h"

#include "engine/core/spin_wait.h"

namespace fg {

// The caller of RunAndWait, waiting on its own stack: a job handed over and awaited allocates
// nothing. Done() holds the lock throughout, so a waiter that returns (and so destroys this)
// has seen it finish.
class SdkThread::Waiter {
public:
    void Done() {
        std::lock_guard lock(mLock);
        mDone.store(true, std::memory_order_release);
        mSignal.notify_one();
    }
    void Wait() {
        SpinUntil([this] { return mDone.load(std::memory_order_acquire); });
        std::unique_lock lock(mLock);
        mSignal.wait(lock, [this] { return mDone.load(std::memory_order_relaxed); });
    }

private:
    std::mutex mLock;
    std::condition_variable mSignal;
    std::atomic<bool> mDone = false;
};

SdkThread::SdkThread() : mThread([this] { Loop(); }) {}

SdkThread::~SdkThread() {
    {
        std::lock_guard lock(mLock);
        mStop = true;
    }
    mWake.notify_all();
    mThread.join();
}

void SdkThread::Post(std::function<void()> job) {
    Push({std::move(job)});
}

void SdkThread::RunAndWait(const std::function<void()>& job) {
    RunAndWait(std::span(&job, 1));
}

void SdkThread::RunAndWait(std::span<const std::function<void()>> jobs) {
    auto runAll = [jobs] {
        for (const std::function<void()>& job : jobs)
            if (job) job();
    };
    if (onThisThread()) {
        runAll();
        return;
    }
    Waiter waiter;
    Push({runAll, &waiter});
    waiter.Wait();
}

void SdkThread::Push(Job job) {
    {
        std::lock_guard lock(mLock);
        if (mStop) {
            if (job.waiter) job.waiter->Done();
            return;
        }
        mJobs.push_back(std::move(job));
        mQueued = mJobs.size();
    }
    mWake.notify_one();
}

void SdkThread::Loop() {
    std::unique_lock lock(mLock);
    for (;;) {
        if (mJobs.empty()) {
            lock.unlock();
            SpinUntil([this] { return mQueued > 0; });
            lock.lock();
        }
        mWake.wait(lock, [&] { return mStop || !mJobs.empty(); });
        if (mStop) {
            // Dropped outside the lock: a job's captures may hand work back here.
            std::deque<Job> dropped = std::move(mJobs);
            lock.unlock();
            for (Job& job : dropped) {
                job.work = {};
                if (job.waiter) job.waiter->Done();
            }
            return;
        }
        Job job = std::move(mJobs.front());
        mJobs.pop_front();
        mQueued = mJobs.size();
        lock.unlock();
        job.work();
        if (job.waiter) job.waiter->Done();
        lock.lock();
    }
}

}  // namespace fg
