#include "sdk/common/sdk_thread.h"

#include <future>
#include <memory>

#include "engine/core/spin_wait.h"

namespace fg {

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
    {
        std::lock_guard lock(mLock);
        if (mStop) return;
        mJobs.push_back(std::move(job));
        mQueued = mJobs.size();
    }
    mWake.notify_one();
}

void SdkThread::RunAndWait(std::function<void()> job) {
    if (onThisThread()) {
        job();
        return;
    }
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    Post([done, job = std::move(job)] {
        job();
        done->set_value();
    });
    SpinUntil(
        [&] { return finished.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    finished.wait();  // a dropped job breaks the promise, which ends the wait too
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
            std::deque<std::function<void()>> dropped = std::move(mJobs);
            lock.unlock();
            return;
        }
        std::function<void()> job = std::move(mJobs.front());
        mJobs.pop_front();
        mQueued = mJobs.size();
        lock.unlock();
        job();
        lock.lock();
    }
}

}  // namespace fg
