#include "sdk/common/sdk_thread.h"

#include "engine/core/spin_wait.h"

namespace fg {

namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kHasThreads = false;
#else
constexpr bool kHasThreads = true;
#endif

void RunAll(std::span<const std::function<void()>> work) {
    for (const std::function<void()>& w : work)
        if (w) w();
}

}  // namespace

// The caller of RunAndWait, waiting on its own stack: a hand-over allocates nothing. Done() holds
// the lock throughout, so a waiter that returns (and so destroys this) has seen it finish.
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

SdkThread::SdkThread() = default;

SdkThread::~SdkThread() {
    {
        std::lock_guard lock(mLock);
        mStop = true;
    }
    mWake.notify_all();
    if (mThread.joinable()) mThread.join();
}

void SdkThread::RunAndWait(std::span<const std::function<void()>> work) {
    if (onThisThread()) {
        RunAll(work);
        return;
    }
    if constexpr (!kHasThreads) {
        RunInPlace(work);
        return;
    }
    Waiter waiter;
    {
        std::lock_guard lock(mLock);
        if (mStop) return;
        if (!mThread.joinable()) {
            // It takes no job before this lock is released, and by then mId is set.
            mThread = std::thread([this] { Loop(); });
            mId = mThread.get_id();
        }
        mJobs.push_back({work, &waiter});
        mQueued = mJobs.size();
    }
    mWake.notify_one();
    waiter.Wait();
}

void SdkThread::RunInPlace(std::span<const std::function<void()>> work) {
    mId = std::this_thread::get_id();
    struct Leave {
        SdkThread* thread;
        ~Leave() { thread->mId = std::thread::id(); }  // also when the work throws
    } leave{this};
    RunAll(work);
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
            for (Job& job : mJobs) job.waiter->Done();
            mJobs.clear();
            return;
        }
        Job job = mJobs.front();
        mJobs.pop_front();
        mQueued = mJobs.size();
        lock.unlock();
        RunAll(job.work);
        job.waiter->Done();
        lock.lock();
    }
}

}  // namespace fg
