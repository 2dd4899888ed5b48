// A particle emitter: scene data that only the window host reads (engine/render/particles.h
// simulates and draws its particles as the drawing's own state). The simulation never reads it,
// so a `sim` run is the same with or without it.
//
// While its object is active the emitter puts out `rate` particles a second, and `burst` at
// once each time the object becomes active (the goal's celebration is an object the rules show),
// or, with `burstOn` Kick, each time the ball of its object is kicked: when the drawn boot meets
// the ball (engine/render/kick_watch.h), from the spot the ball lay on, the emitter's frame
// turned about the vertical so that its +z runs the way the ball goes over the ground.
// Each particle starts at the emitter's object (or the kick's spot) plus `origin`, within `area`
// of it (a box of that size), moving at `speed` within `spread` degrees of `direction` (straight
// up unless set), falls by `gravity` slowed by `drag`, tumbles, takes one of the colours, and is
// gone after `lifetime` seconds.
#pragma once

#include "platform/registry.h"
#include "platform/scene.h"

namespace fg {

class ParticleEmitter : public Component {
public:
    static const TypeInfo& Type();

    // When `burst` is put out: Shown, each time the object becomes active; Kick, at each kick
    // of the ball on the object (none when it becomes active).
    enum class BurstOn { Shown, Kick };

    int burst = 0;  // particles at once when the object becomes active (or at a kick)
    BurstOn burstOn = BurstOn::Shown;
    float rate = 0;              // particles a second while it is active
    float lifetime = 2;          // s
    Vector3 origin{0, 0, 0};     // m, from the object's position
    Vector3 area{0, 0, 0};       // m, the box around origin particles start in
    float speed = 3;             // m/s, at the start
    Vector3 direction{0, 1, 0};  // the axis particles start around; need not be unit
    float spread = 30;           // degrees from `direction`
    float gravity = 9.81f;       // m/s², downwards
    float drag = 0;              // 1/s: the share of its speed a particle loses each second
    float size = 0.05f;          // m, a particle's side
    Color color1{1, 1, 1, 1};    // the colours a particle takes one of, at random
    Color color2{1, 1, 1, 1};
    Color color3{1, 1, 1, 1};
    Color color4{1, 1, 1, 1};
    int seed = 1;  // the same seed, the same particles
};

}  // namespace fg
