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

void HandOverQueue::Fulfil(Ticket ticket, std::function<void()> work) {
    {
        std::lock_guard lock(mLock);
        auto due = mDueOf.find(ticket);
        if (due == mDueOf.end()) return;
        Place& place = mPlaces.at(Key{due->second, ticket});
        if (place.filled) return;
        place.work = std::move(work);
        place.filled = true;
        ++mFulfilments;
    }
    mFilled.notify_all();
}

HandOverQueue::Places::iterator HandOverQueue::NextDue(double now, Ticket reservedBefore) {
    for (auto it = mPlaces.begin(); it != mPlaces.end() && it->first.due <= now + kTimeSlack; ++it)
        if (it->first.ticket < reservedBefore) return it;
    return mPlaces.end();
}

void HandOverQueue::Drain(double now) {
    std::unique_lock lock(mLock);
    const Ticket reservedBefore = mNext;
    for (auto it = NextDue(now, reservedBefore); it != mPlaces.end();
         it = NextDue(now, reservedBefore)) {
        Ticket ticket = it->first.ticket;
        if (!it->second.filled) {
            // The work is usually on its way: spare the main thread a sleep and a wake-up.
            const std::uint64_t seen = mFulfilments;
            lock.unlock();
            SpinUntil([&] { return mFulfilments != seen; });
            lock.lock();
        }
        mFilled.wait(lock, [&] { return mClosed || it->second.filled; });
        if (mClosed) return;
        std::function<void()> work = std::move(it->second.work);
        mPlaces.erase(it);
        mDueOf.erase(ticket);
        lock.unlock();
        if (work) work();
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
