// The main thread's hand-over queue: work that other threads (ad network callbacks, the Android
// UI thread, network clients) produce for the main thread, run at one fixed point of the frame
// (step 5, after the due timed calls and before step sequences resume; see frame.cpp).
//
// Contract, which keeps `flickgoal sim` repeatable byte for byte although threads take part:
//   - Reserve(due) takes a place for work due at game time `due` and numbers it. Places are
//     reserved by the main thread, or by another thread while the main thread waits in Drain
//     for it (a handler that runs on an SDK's thread reserves during the drain that runs it).
//     Either way the numbering is the same on every run. Threads that run freely may reserve
//     too; their places are then ordered as the threads happen to come.
//   - The work of a place may arrive later, from any thread (Fulfil): a network client's
//     transfer ends whenever it does, earlier or later than the frame that is due to see it.
//   - Drain(now) runs, in order of (due time, number), every place due at or before `now` that
//     was reserved before this drain began, each in the first drain at or after its due time.
//     When the work of such a place has not arrived yet, the drain waits for it. Places
//     reserved while draining (by the work itself) wait for the next frame, so one frame
//     never chases a chain of work without end.
//   - Work runs on the main thread, or on the thread named with it (an SDK's callback thread),
//     while the drain waits for it, so it too runs at this point of the frame. Consecutive
//     places of one thread are handed to it at once, to spare a hand-over each.
// Every reserved place must be fulfilled or cancelled, or the drain that reaches it waits until
// Close. Drain is main thread only; everything else may be called from any thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory_resource>
#include <mutex>
#include <span>
#include <unordered_map>
#include <vector>

namespace fg {

// A thread that work of the queue runs on (an SDK's callback thread).
class HandOverThread {
public:
    // Runs each of `work` in order on this thread (an empty one is skipped) and returns once they
    // have run, or were dropped because the thread stops.
    virtual void RunAndWait(std::span<const std::function<void()>> work) = 0;

protected:
    ~HandOverThread() = default;
};

class HandOverQueue {
public:
    using Ticket = std::uint64_t;

    // A place for work due at game time `due` (seconds).
    Ticket Reserve(double due);
    // The work of a reserved place, run on `thread` when one is given. Fulfilling a place twice,
    // or one already run, is ignored.
    void Fulfil(Ticket ticket, std::function<void()> work, HandOverThread* thread = nullptr);
    // The place will have no work: the drain skips it.
    void Cancel(Ticket ticket) { Fulfil(ticket, {}); }
    // Reserve and fulfil at once.
    void Post(double due, std::function<void()> work, HandOverThread* thread = nullptr) {
        Fulfil(Reserve(due), std::move(work), thread);
    }

    // Main thread: runs the due work as the contract above says.
    void Drain(double now);
    // No drain waits any more; places not yet run are dropped (work already handed to a thread
    // finishes). For the end of a session.
    void Close();

    // The game time of the frame (or physics step) now running, kept current by the engine, so
    // that other threads can date what they reserve ("now + latency").
    void SetTime(double now);
    double time() const;
    // Places reserved and not yet run.
    std::size_t pending() const;

private:
    struct Key {
        double due;
        Ticket ticket;
        bool operator<(const Key& o) const {
            return due != o.due ? due < o.due : ticket < o.ticket;
        }
    };
    struct Place {
        std::function<void()> work;
        HandOverThread* thread = nullptr;
        bool filled = false;
    };
    using Places = std::pmr::map<Key, Place>;

    // The first place from `from` on that is due at `now` and was reserved before `before`.
    Places::iterator NextDue(Places::iterator from, double now, Ticket before);
    // Under the lock: removes a filled place and gives its work.
    std::function<void()> Take(Places::iterator place);

    mutable std::mutex mLock;
    std::condition_variable mFilled;
    // Places filled so far, for a waiter that checks without the lock.
    std::atomic<std::uint64_t> mFulfilments = 0;
    // The bookkeeping of places, under mLock: it reuses its memory rather than asking the heap
    // (from any thread) for each place.
    std::pmr::unsynchronized_pool_resource mPool;
    Places mPlaces{&mPool};
    std::pmr::unordered_map<Ticket, double> mDueOf{&mPool};  // the key of every place not yet run
    std::vector<std::function<void()>> mBatch;  // the drain's, handed to one thread at once
    Ticket mNext = 0;
    double mTime = 0;
    bool mClosed = false;
};

}  // namespace fg
