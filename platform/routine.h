// Step sequences: C++20 coroutines that wait across frames. A component starts one with
// Component::StartRoutine; the engine resumes it and ends it with its component.
//
//   Routine Download() {
//       co_await WaitSeconds{0.5f};      // resumes in the first frame at least 0.5 s later
//       co_await NextFrame{};            // resumes in the next frame, after the updates
//       co_await EndOfFrame{};           // resumes at the end of this frame, before scene loads
//       co_await WaitFor{request};       // resumes in the first frame in which request is done
//   }
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace fg {

// Something that completes later (a web request, a dialog). The engine polls IsDone once per
// frame, on the main thread, for each sequence that waits on it.
class Request {
public:
    virtual ~Request() = default;
    virtual bool IsDone() const = 0;
};

struct NextFrame {};
struct EndOfFrame {};
struct WaitSeconds {
    float seconds;  // game time
};
struct WaitFor {
    const Request& request;  // must outlive the wait
};

enum class RoutineWait { None, NextFrame, EndOfFrame, Seconds, Request };

class Routine {
public:
    struct promise_type {
        RoutineWait wait = RoutineWait::None;
        float seconds = 0;
        const Request* request = nullptr;
        std::exception_ptr failure;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }

        std::suspend_always await_transform(NextFrame) { return Set(RoutineWait::NextFrame); }
        std::suspend_always await_transform(EndOfFrame) { return Set(RoutineWait::EndOfFrame); }
        std::suspend_always await_transform(WaitSeconds w) {
            seconds = w.seconds;
            return Set(RoutineWait::Seconds);
        }
        std::suspend_always await_transform(WaitFor w) {
            request = &w.request;
            return Set(RoutineWait::Request);
        }

    private:
        std::suspend_always Set(RoutineWait w) {
            wait = w;
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : mHandle(std::exchange(other.mHandle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            mHandle = std::exchange(other.mHandle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Done() const { return !mHandle || mHandle.done(); }
    promise_type& Promise() const { return mHandle.promise(); }
    // Runs the sequence to its next wait (or its end). Only the engine calls this.
    void Resume() {
        mHandle.promise().wait = RoutineWait::None;
        mHandle.resume();
    }

private:
    explicit Routine(Handle h) : mHandle(h) {}
    void Reset() {
        if (mHandle) mHandle.destroy();
        mHandle = {};
    }
    Handle mHandle;
};

}  // namespace fg
