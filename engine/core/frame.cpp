// One frame of the engine, in this order, after game time has advanced by the scaled frame
// time (at most the maximum frame time, so a frame runs at most that many seconds of steps):
//   1. Input is polled; press and release edges are latched for the physics steps, each with
//      its position, over-UI verdict and time; the user interface judges what lies under the
//      pointer, then runs the actions of clicked buttons.
//   2. Start runs for components that became live since the last frame.
//   3. Physics steps of 0.02 s, as many as game time requires: fixed update of every live
//      component, the physics step, then the collision-begin and trigger-enter calls of the
//      contacts that began in it (delivered here, after the step, never from inside it).
//   4. Update of every live component; then the navigation crowd moves every agent's object
//      along the mesh (once per frame, by the frame's game time).
//   5. Due timed calls in due order (delayed destructions among them); then the hand-over queue
//      runs the work other threads handed to the main thread (SDK events, dialog results; see
//      engine/core/hand_over.h); then step sequences waiting for the next frame, for seconds or
//      for a request resume.
//   6. The host draws.
//   7. End of frame: end-of-frame waits resume, destroyed objects go, and a requested scene
//      load takes effect.
#include <algorithm>

#include "engine/core/engine.h"
#include "platform/physics.h"

namespace fg {

void Engine::Frame(double unscaledDelta, const InputFrame& input) {
    GameClock& clock = mWorld.mClock;
    ++mFrame;
    double scaled = unscaledDelta * clock.timeScale;
    if (!(scaled > 0)) scaled = 0;  // negative or not a number
    scaled = std::min(scaled, mServices.maxFrameTime);
    clock.deltaTime = float(scaled);
    clock.time += scaled;
    SetNow(clock.time);
    mRoutines.SetClock(clock.time, mFrame);

    mInput.Poll(input, mUi, float(clock.time));  // 1
    mUi.DispatchClicks(input.pointerEvents);
    mObjects.RunStarts();   // 2
    RunPhysicsSteps();      // 3
    mObjects.RunUpdates();  // 4
    mNav->Update(clock.deltaTime);
    mCalls.RunDue(clock.time);  // 5
    if (mServices.handOver) mServices.handOver->Drain(clock.time);
    mRoutines.ResumeFrameWaits();
    mUi.TakeDeviceDialogs();  // the hand-over may have shown or answered one
    if (mDraw) mDraw();       // 6
    EndOfFrame();             // 7
}

void Engine::RunPhysicsSteps() {
    GameClock& clock = mWorld.mClock;
    constexpr double kStep = 0.02;  // GameClock::kFixedDeltaTime, exact in double
    // A step is due when its whole length fits into game time; the slack absorbs the rounding
    // of summed frame times (three frames of 1/150 s make one step, not none).
    while (clock.fixedTime + kStep <= clock.time + kTimeSlack) {
        clock.fixedTime += kStep;
        clock.inFixedStep = true;
        SetNow(clock.fixedTime);
        mInput.BeginStep();
        mObjects.RunFixedUpdates();
        mInput.EndStep();
        mPhysics->Step(GameClock::kFixedDeltaTime);
        DeliverContacts();
        clock.inFixedStep = false;
    }
    SetNow(clock.time);
}

namespace {
template <class Call>
void ForEachLive(GameObject& object, const LifeWatch& life, Call call) {
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        if (life.expired()) return;
        Component& c = *object.components()[i];
        if (c.isActiveAndEnabled()) call(c);
    }
}
}  // namespace

void Engine::DeliverContacts() {
    for (const ContactEvent& e : mPhysics->contacts()) {
        if (e.aLife.expired() || e.bLife.expired()) continue;
        GameObject& a = e.a->gameObject();
        GameObject& b = e.b->gameObject();
        LifeWatch aLife = a.life(), bLife = b.life();
        if (e.trigger) {
            ForEachLive(a, aLife, [&](Component& c) {
                if (!e.bLife.expired()) c.OnTriggerEnter(*e.b);
            });
            ForEachLive(b, bLife, [&](Component& c) {
                if (!e.aLife.expired()) c.OnTriggerEnter(*e.a);
            });
        } else {
            ForEachLive(a, aLife, [&](Component& c) {
                c.OnCollisionEnter(Collision{b, *e.b, e.point});
            });
            ForEachLive(b, bLife, [&](Component& c) {
                c.OnCollisionEnter(Collision{a, *e.a, e.point});
            });
        }
    }
}

void Engine::EndOfFrame() {
    mRoutines.ResumeEndOfFrameWaits();
    mObjects.DestroyMarked();
    if (mPendingLoad >= 0) {
        int index = mPendingLoad;
        mPendingLoad = -1;
        LoadNow(index);
    }
}

}  // namespace fg
