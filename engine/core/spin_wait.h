// Waiting for another thread that is about to answer. A hand-over between the main thread and an
// SDK's thread takes a microsecond or two of work, while putting a thread to sleep and waking it
// again costs tens of microseconds each way; so a waiter first checks for a while, then sleeps.
#pragma once

#include <chrono>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace fg {

// How long a waiter keeps checking before it sleeps.
constexpr std::chrono::microseconds kSpinBeforeSleep{50};

// Checks `ready` until it holds or kSpinBeforeSleep has passed; returns its last answer.
template <class Ready>
bool SpinUntil(Ready ready) {
    const auto until = std::chrono::steady_clock::now() + kSpinBeforeSleep;
    for (int checks = 0; !ready(); ++checks) {
        // The clock is read every 16th check only: reading it costs more than a check.
        if (checks % 16 == 15 && std::chrono::steady_clock::now() >= until) return false;
#if defined(__x86_64__) || defined(__i386__)
        // A few microseconds of plain checks; then yielding, which lets the thread waited for
        // run when the machine has more threads than cores.
        if (checks < 200) {
            _mm_pause();
            continue;
        }
#endif
        std::this_thread::yield();
    }
    return true;
}

}  // namespace fg
