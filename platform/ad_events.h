// What the three ad network SDKs share: how their events reach the game.
//
// Threads and order. Every operation may be called from any thread. An SDK raises each event
// on its own callback thread (as the real SDKs do on Android), at the main thread's hand-over
// point of the frame (engine/core/hand_over.h): while a handler runs, the main thread waits for
// it, so a handler sees everything the main thread wrote before it asked for the ad, and the
// game never runs on two threads at once. A load that takes L seconds raises its result in the
// first frame at or after (game time of the load + L); what happens at a show (opening,
// started) is raised in the next hand-over after the show, in the order the SDK did it.
//
// Handlers are std::function members; an empty one is not called. Each subscription names the
// owner whose life it depends on: once the owner is destroyed its handlers are never called.
#pragma once

#include "platform/handle.h"

namespace fg {

template <class Events>
struct AdSubscription {
    Events events;
    LifeWatch owner;
};

}  // namespace fg
