// Timed calls: operations of components, and delayed destructions, due at a game time.
// A priority queue by due time, then order of scheduling; nothing is merged, and a call whose
// component (or object) is gone is dropped when it comes due.
#pragma once

#include <cstdint>
#include <queue>
#include <vector>

#include "platform/handle.h"

namespace fg {

class Component;
class GameObject;
class OperationBase;
class Tracer;

class TimedCalls {
public:
    // Called when a delayed destruction comes due.
    using DestroyHook = void (*)(void* context, GameObject& object);

    TimedCalls(const Tracer& tracer, DestroyHook destroy, void* context)
        : mTracer(tracer), mDestroy(destroy), mContext(context) {}

    void Schedule(Component& target, const OperationBase& op, float delaySeconds);
    void ScheduleDestroy(GameObject& object, float delaySeconds);
    // Fires, in due order, every call due at or before `now` (game time), including calls that
    // those calls schedule for `now` or earlier.
    void RunDue(double now);
    // Pending entries, including those whose target is gone but not yet reached.
    std::size_t pending() const { return mQueue.size(); }
    void Clear();
    // Game time the queue measures delays from; set by the frame loop.
    void SetNow(double now) { mNow = now; }

private:
    struct Entry {
        double due;
        std::uint64_t order;
        void* target;  // Component* or GameObject* (op null)
        const OperationBase* op;
        LifeWatch life;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.due != b.due ? a.due > b.due : a.order > b.order;
        }
    };
    void Fire(const Entry& e);

    const Tracer& mTracer;
    DestroyHook mDestroy;
    void* mContext;
    std::priority_queue<Entry, std::vector<Entry>, Later> mQueue;
    std::uint64_t mNextOrder = 0;
    double mNow = 0;
};

}  // namespace fg
