// A thread of an SDK stand-in (an ad network's callback thread, Android's UI thread): runs the
// work the main thread's hand-over queue hands it, while the queue's drain waits. The thread starts
// with the first work handed to it, so that a run that never needs it (a sim of a level without
// ads or toasts) neither starts nor joins it.
//
// A build without threads (the browser's) runs the work in place instead, on
// the caller's thread, which counts as this thread while it runs: the caller waited for it
// anyway, so the order of everything is the same.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <thread>

#include "engine/core/hand_over.h"

namespace fg {

class SdkThread final : public HandOverThread {
public:
    SdkThread();
    // Stops the thread, if it started: the work running finishes, work not yet started is
    // dropped.
    ~SdkThread();
    SdkThread(const SdkThread&) = delete;
    SdkThread& operator=(const SdkThread&) = delete;

    // Any thread: runs `work` in order on this thread, after the work handed over before it,
    // and returns once it has run (or was dropped because the thread stops). Called on this
    // thread itself, runs it at once.
    void RunAndWait(std::span<const std::function<void()>> work) override;
    bool onThisThread() const { return std::this_thread::get_id() == mId.load(); }

private:
    class Waiter;
    struct Job {
        std::span<const std::function<void()>> work;  // the waiter's, who keeps it alive
        Waiter* waiter;                               // told once the work has run or was dropped
    };

    void Loop();
    void RunInPlace(std::span<const std::function<void()>> work);

    std::mutex mLock;
    std::condition_variable mWake;
    std::deque<Job> mJobs;
    std::atomic<std::size_t> mQueued = 0;  // mJobs.size(), for a check without the lock
    bool mStop = false;
    std::thread mThread;                 // under mLock: started by the first RunAndWait
    std::atomic<std::thread::id> mId{};  // mThread's, for a check from any thread; in place, the
                                         // caller's while the work runs
};

}  // namespace fg
