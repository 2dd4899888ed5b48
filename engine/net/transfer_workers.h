// The worker threads of a network client's transfers (an HTTP request, a mail send): one thread
// per transfer, and the hand-over of each result to the main thread.
//
// When a result reaches the main thread, through the hand-over queue (step 5 of a frame):
//   Repeatable (a headless clock: sim, tests, scripted runs): the result is due at the game time
//     given when the transfer starts. The frame that reaches that time waits for the worker if
//     it is still busy, which the transfer's own time limit bounds. However fast or slow the
//     server is, the same run hands the result over in the same frame.
//   Live (the window in real time): the result is handed over in the first frame after the
//     worker has it; no frame ever waits for a transfer.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/hand_over.h"
#include "engine/net/client_context.h"

namespace fg {

class TransferWorkers {
public:
    using Delivery = NetDelivery;
    // Runs on the worker: does the transfer, giving up once `stop` is set, and returns what the
    // main thread then runs with its result.
    using Transfer = std::function<std::function<void()>(const std::atomic<bool>& stop)>;

    TransferWorkers(HandOverQueue& handOver, Delivery delivery);
    // Stops the transfers in flight (their results are dropped) and waits for their threads.
    ~TransferWorkers();
    TransferWorkers(const TransferWorkers&) = delete;
    TransferWorkers& operator=(const TransferWorkers&) = delete;

    // Main thread: starts `transfer` on a thread of its own; a repeatable result is due at game
    // time `due`. Threads of transfers already finished are joined first.
    void Start(double due, Transfer transfer);
    // Worker threads not yet finished.
    std::size_t inFlight() const;

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    void JoinFinished();

    HandOverQueue& mHandOver;
    const Delivery mDelivery;
    std::atomic<bool> mStopping{false};
    mutable std::mutex mLock;
    std::vector<Worker> mWorkers;
};

}  // namespace fg
