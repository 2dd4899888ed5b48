// The hand-over queue runs other threads' work on the main thread in an order fixed by due time
// and reservation, however the producing threads are timed.
#include "engine/core/hand_over.h"

#include <gtest/gtest.h>

#include <chrono>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace fg::test {
namespace {

TEST(HandOver, DueWorkRunsByDueTimeThenReservationAndWaitsForLateProducers) {
    HandOverQueue queue;
    std::vector<std::string> ran;  // main thread only
    struct Planned {
        double due;
        std::string name;
    };
    const std::vector<Planned> plan{
        {0.5, "late"}, {0.2, "b1"}, {0.2, "b2"}, {0.1, "a"}, {0.3, "c"}};
    std::vector<HandOverQueue::Ticket> tickets;
    for (const Planned& p : plan) tickets.push_back(queue.Reserve(p.due));

    // The producer fulfils in the reverse order, slowly: the drain must wait for each.
    std::thread producer([&] {
        for (std::size_t i = plan.size(); i-- > 0;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            std::string name = plan[i].name;
            queue.Fulfil(tickets[i], [&ran, &queue, name] {
                ran.push_back(name);
                // Work handed over while draining waits for the next drain, even when due.
                if (name == "a") queue.Post(0.0, [&ran] { ran.push_back("from a"); });
            });
        }
    });
    queue.Drain(0.3);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b1", "b2", "c"}));
    queue.Drain(0.4);
    EXPECT_EQ(ran.back(), "from a");
    queue.Drain(0.5);
    EXPECT_EQ(ran.back(), "late");
    producer.join();
    EXPECT_EQ(queue.pending(), 0u);
}

// Runs work where the caller is, under its own name, as if on a thread of that name.
class NamedThread final : public HandOverThread {
public:
    explicit NamedThread(std::string name) : mName(std::move(name)) {}
    void RunAndWait(std::span<const std::function<void()>> work) override {
        const std::string* outer = sOn;
        sOn = &mName;
        for (const auto& w : work)
            if (w) w();
        sOn = outer;
    }
    static std::string on() { return sOn ? *sOn : "main"; }

private:
    static inline const std::string* sOn = nullptr;
    std::string mName;
};

TEST(HandOver, WorkOfAThreadRunsThereInTheOrderOfAllWork) {
    HandOverQueue queue;
    NamedThread a("A"), b("B");
    std::vector<std::string> ran;
    struct Planned {
        double due;
        HandOverThread* thread;
        std::string name;
    };
    const std::vector<Planned> plan{{0.1, &a, "a1"}, {0.1, &a, "a2"},        {0.1, nullptr, "m"},
                                    {0.1, &a, "a3"}, {0.1, &a, "cancelled"}, {0.1, &a, "a4"},
                                    {0.2, &b, "b"},  {0.05, &b, "b0"},       {0.5, &a, "late"}};
    for (const Planned& p : plan) {
        HandOverQueue::Ticket ticket = queue.Reserve(p.due);
        if (p.name == "cancelled") {
            queue.Cancel(ticket);
            continue;
        }
        queue.Fulfil(
            ticket,
            [&, name = p.name] {
                ran.push_back(name + "@" + NamedThread::on());
                // Handed over while draining: the next drain, though due and of the same thread.
                if (name == "a1")
                    queue.Post(
                        0.0, [&] { ran.push_back("from a1@" + NamedThread::on()); }, &a);
            },
            p.thread);
    }
    queue.Drain(0.3);
    EXPECT_EQ(ran,
              (std::vector<std::string>{"b0@B", "a1@A", "a2@A", "m@main", "a3@A", "a4@A", "b@B"}));
    queue.Drain(0.4);
    EXPECT_EQ(ran.back(), "from a1@A");
    queue.Drain(0.5);
    EXPECT_EQ(ran.back(), "late@A");
    EXPECT_EQ(queue.pending(), 0u);
}

TEST(HandOver, CancelledPlacesAreSkippedAndCloseReleasesAWaitingDrain) {
    HandOverQueue queue;
    int ran = 0;
    HandOverQueue::Ticket cancelled = queue.Reserve(0);
    queue.Post(0, [&] { ++ran; });
    queue.Cancel(cancelled);
    queue.Fulfil(cancelled, [&] { ran += 100; });  // too late: the place has no work
    queue.Drain(0);
    EXPECT_EQ(ran, 1);

    queue.Reserve(0);  // never fulfilled
    std::thread closer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        queue.Close();
    });
    queue.Drain(1);
    closer.join();
    EXPECT_EQ(queue.pending(), 0u);
}

}  // namespace
}  // namespace fg::test
