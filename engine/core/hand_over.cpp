/*
 * Keeps reserved places in a map ordered by due time and ticket, with a second map from ticket to
 * due time so that Fulfil can rebuild the key. Drain walks the due places on the main thread,
 * waiting for work not yet there, while other threads reserve and fulfil. One mutex guards both
 * maps and is released whenever work runs.
 */
#include "engine/core/hand_over.h"

#include "engine/core/spin_wait.h"
#include "platform/world.h"

namespace fg {

HandOverQueue::Ticket HandOverQueue::Reserve(double due) {
    std::lock_guard lock(mLock);
    Ticket ticket = mNext++;
    mPlaces.emplace(Key{due, ticket}, Place{});
    mDueOf.emplace(ticket, due);
    return ticket;
}

void HandOverQueue::Fulfil(Ticket ticket, std::function<void()> work, HandOverThread* thread) {
    {
        std::lock_guard lock(mLock);
        auto due = mDueOf.find(ticket);
        // Already run, or dropped by Close: a late result is discarded.
        if (due == mDueOf.end()) return;
        Place& place = mPlaces.at(Key{due->second, ticket});
        if (place.filled) return;
        place.work = std::move(work);
        place.thread = thread;
        place.filled = true;
        ++mFulfilments;
    }
    mFilled.notify_all();
}

// Later tickets are skipped, not a reason to stop: before ticket 5 at time 2, (1, 7) is passed
// over and (2, 3) returned.
HandOverQueue::Places::iterator HandOverQueue::NextDue(Places::iterator from, double now,
                                                       Ticket before) {
    for (auto it = from; it != mPlaces.end() && it->first.due <= now + kTimeSlack; ++it)
        if (it->first.ticket < before) return it;
    return mPlaces.end();
}

std::function<void()> HandOverQueue::Take(Places::iterator place) {
    std::function<void()> work = std::move(place->second.work);
    mDueOf.erase(place->first.ticket);
    mPlaces.erase(place);
    return work;
}

void HandOverQueue::Drain(double now) {
    std::unique_lock lock(mLock);
    const Ticket reservedBefore = mNext;
    for (auto it = NextDue(mPlaces.begin(), now, reservedBefore); it != mPlaces.end();
         it = NextDue(mPlaces.begin(), now, reservedBefore)) {
        if (!it->second.filled) {
            // The work is usually on its way: spare the main thread a sleep and a wake-up.
            const std::uint64_t seen = mFulfilments;
            lock.unlock();
            // Any place's fulfilment ends the spin, so the wait below still checks this one.
            SpinUntil([&] { return mFulfilments != seen; });
            lock.lock();
        }
        // Other threads' insertions leave `it` valid, but Close erases its place, so mClosed must
        // be tested first.
        mFilled.wait(lock, [&] { return mClosed || it->second.filled; });
        if (mClosed) return;
        HandOverThread* thread = it->second.thread;
        if (!thread) {
            std::function<void()> work = Take(it);
            // The work may itself reserve or fulfil, which would deadlock under this lock.
            lock.unlock();
            if (work) work();
            lock.lock();
            continue;
        }
        // The thread's places that follow, already filled, go with this one.
        for (; it != mPlaces.end() && it->second.filled && it->second.thread == thread;
             it = NextDue(it, now, reservedBefore))
            mBatch.push_back(Take(it++));
        // A batch ends at the first due place that is unfilled or belongs elsewhere: of A, A, B,
        // the two A's go together.
        lock.unlock();
        thread->RunAndWait(mBatch);
        mBatch.clear();
        lock.lock();
    }
}

void HandOverQueue::Close() {
    {
        std::lock_guard lock(mLock);
        mClosed = true;
        mPlaces.clear();
        mDueOf.clear();
    }
    mFilled.notify_all();
}

void HandOverQueue::SetTime(double now) {
    std::lock_guard lock(mLock);
    mTime = now;
}

double HandOverQueue::time() const {
    std::lock_guard lock(mLock);
    return mTime;
}

std::size_t HandOverQueue::pending() const {
    std::lock_guard lock(mLock);
    return mPlaces.size();
}

}  // namespace fg
