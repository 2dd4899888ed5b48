// Sends notifications to org.freedesktop.Notifications over one D-Bus connection (sd-bus),
// on a worker thread of its own: the caller never waits. The connection is made by the first
// send and kept; a failed one is tried again by the next send. libsystemd is loaded by the first
// connection (sd_bus_library.h); without it every send fails with the reason.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace fg {

class DbusNotifier {
public:
    // Called on the worker with "" for a send the service took, or the failure.
    using Done = std::function<void(const std::string& error)>;
    static constexpr int kCallTimeoutMs = 2000;

    explicit DbusNotifier(std::string address);
    // Drops the sends not started, finishes the one in flight, joins the worker.
    ~DbusNotifier();

    void Send(std::string appName, std::string title, std::string body, Done done);
    // Asks the system for leave to notify where it needs one (a browser); a bus needs none.
    void AskPermission();

private:
    struct Job {
        std::string appName, title, body;
        Done done;
    };
    void Run();

    const std::string mAddress;
    std::mutex mLock;
    std::condition_variable mWake;
    std::deque<Job> mJobs;
    bool mStopping = false;
    std::thread mWorker;  // last: starts once the rest is ready
};

}  // namespace fg
