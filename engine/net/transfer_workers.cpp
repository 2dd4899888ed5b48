#include "engine/net/transfer_workers.h"

namespace fg {

TransferWorkers::TransferWorkers(HandOverQueue& handOver, Delivery delivery)
    : mHandOver(handOver), mDelivery(delivery) {}

TransferWorkers::~TransferWorkers() {
    mStopping = true;
    std::lock_guard lock(mLock);
    for (Worker& w : mWorkers) w.thread.join();
}

void TransferWorkers::Start(double due, Transfer transfer) {
    JoinFinished();
    HandOverQueue& queue = mHandOver;
    bool repeatable = mDelivery == Delivery::Repeatable;
    HandOverQueue::Ticket ticket = repeatable ? queue.Reserve(due) : 0;
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::thread thread(
        [this, transfer = std::move(transfer), ticket, repeatable, finished, &queue] {
            std::function<void()> hand = transfer(mStopping);
            if (repeatable)
                queue.Fulfil(ticket, std::move(hand));
            else
                queue.Post(queue.time(), std::move(hand));
            finished->store(true);
        });
    std::lock_guard lock(mLock);
    mWorkers.push_back({std::move(thread), std::move(finished)});
}

void TransferWorkers::JoinFinished() {
    std::lock_guard lock(mLock);
    std::erase_if(mWorkers, [](Worker& w) {
        if (!w.finished->load()) return false;
        w.thread.join();
        return true;
    });
}

std::size_t TransferWorkers::inFlight() const {
    std::lock_guard lock(mLock);
    std::size_t n = 0;
    for (const Worker& w : mWorkers) n += !w.finished->load();
    return n;
}

}  // namespace fg
