/*
 * Turns delays into due times on the clock set by SetNow, and later hands each entry to its
 * operation or to the destroy hook. Both scheduling methods push into one queue, where a null
 * operation marks a destruction. RunDue pops the entries and Fire tells the two kinds apart.
 */
#include "engine/core/timed_calls.h"

#include <cstdio>
#include <string>

#include "engine/core/trace.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/world.h"

namespace fg {

namespace {
std::string CallText(const char* verb, const Component& c, const OperationBase& op, double due) {
    char when[32];
    std::snprintf(when, sizeof when, "%.3f", due);
    return std::string("call ") + verb + " " + c.gameObject().name() + " " + c.type().name + "." +
           op.name() + " due " + when;
}
}  // namespace

void TimedCalls::Schedule(Component& target, const OperationBase& op, float delaySeconds) {
    // A negative delay counts as zero: at mNow 5, a delay of -2 is due at 5.
    double due = mNow + (delaySeconds > 0 ? delaySeconds : 0);
    mQueue.push({due, mNextOrder++, &target, &op, target.life()});
    if (mTracer.On(TraceKind::Calls))
        mTracer.Line(TraceKind::Calls, CallText("scheduled", target, op, due));
}

void TimedCalls::ScheduleDestroy(GameObject& object, float delaySeconds) {
    double due = mNow + (delaySeconds > 0 ? delaySeconds : 0);
    mQueue.push({due, mNextOrder++, &object, nullptr, object.life()});
}

void TimedCalls::RunDue(double now) {
    while (!mQueue.empty() && mQueue.top().due <= now + kTimeSlack) {
        // Copied and popped before firing, because the call may push entries and so move the
        // queue's storage.
        Entry e = mQueue.top();
        mQueue.pop();
        // The target pointer may dangle by now, so the life watch is asked before Fire uses it.
        if (!e.life.expired()) Fire(e);
    }
}

void TimedCalls::Fire(const Entry& e) {
    if (!e.op) {
        mDestroy(mContext, *static_cast<GameObject*>(e.target));
        return;
    }
    auto& c = *static_cast<Component*>(e.target);
    if (mTracer.On(TraceKind::Calls))
        mTracer.Line(TraceKind::Calls, CallText("fired", c, *e.op, e.due));
    e.op->Call(c);
}

void TimedCalls::Clear() {
    mQueue = {};
}

}  // namespace fg
