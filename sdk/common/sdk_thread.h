// A thread of an SDK stand-in (an ad network's callback thread, Android's UI thread): runs the
// jobs handed to it one at a time, in the order they were handed over.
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
    // Stops the thread: the job running finishes, jobs not yet started are dropped.
    ~SdkThread();
    SdkThread(const SdkThread&) = delete;
    SdkThread& operator=(const SdkThread&) = delete;

    // Any thread: runs `job` on this thread after the jobs handed over before it.
    void Post(std::function<void()> job);
    // Any thread: runs `job` on this thread and returns once it has run (or was dropped because
    // the thread stops). Called on this thread itself, runs it at once.
    void RunAndWait(const std::function<void()>& job);
    // The same for several jobs, run one after the other.
    void RunAndWait(std::span<const std::function<void()>> jobs) override;
    bool onThisThread() const { return std::this_thread::get_id() == mThread.get_id(); }

private:
    class Waiter;
    struct Job {
        std::function<void()> work;
        Waiter* waiter = nullptr;  // told once the work has run or was dropped
    };

    void Push(Job job);
    void Loop();

    std::mutex mLock;
    std::condition_variable mWake;
    std::deque<Job> mJobs;
    std::atomic<std::size_t> mQueued = 0;  // mJobs.size(), for a check without the lock
    bool mStop = false;
    std::thread mThread;  // last: starts once everything above exists
};

}  // namespace fg
