// The particles of the scene's emitters (platform/particles.h), simulated as the drawing's own
// state: they move with the frames' game time, from a generator of their own seeded by each
// emitter, and nothing in the simulation reads them. A frame's particles go into the draw list;
// FramePasses draws them in its transparent pass.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/particles.h"

namespace fg {

class GameObject;
class World;

// The moment the drawn boot meets the ball (kick_watch.h): the ball's object, the spot it lay
// on and the way it goes over the ground (unit, y 0).
struct ParticleKick {
    const GameObject* ball = nullptr;
    Vector3 spot;
    Vector3 heading{0, 0, 1};
};

// One particle as a frame draws it: a small square tumbling about its own axis.
struct ParticleDraw {
    Vector3 position;
    Vector3 axis;    // unit, the square's normal
    float size = 0;  // m
    Color color;     // alpha fades out over the last fifth of its life
};

class ParticleSystem {
public:
    // Moves every particle on by `dt` seconds of game time, starts those the emitters put out
    // (a burst for each Shown emitter whose object became active since the last call, and for
    // each Kick emitter on `kick`'s ball) and drops the expired and those of emitters that are
    // gone. `kick`: the boot met the ball this frame, else null.
    void Update(const World& world, float dt, const ParticleKick* kick = nullptr);
    // This frame's particles, appended to `out`.
    void Draw(std::vector<ParticleDraw>& out) const;
    std::size_t count() const;

    // Particles alive at once, over every emitter; a burst beyond it starts fewer.
    static constexpr std::size_t kMaxParticles = 6000;

private:
    struct Particle {
        Vector3 position, velocity, axis;
        float age = 0, lifetime = 1, spin = 0, size = 0;
        Color color;
    };
    struct Emitter {
        Handle<ParticleEmitter> source;
        std::uint32_t random = 1;
        bool wasActive = false;
        float owed = 0;  // particles of `rate` not yet started
        std::vector<Particle> particles;
        bool seen = false;
    };
    // `count` particles from `base` + origin, the emitter's frame turned by `yaw` (radians
    // about +y).
    void Emit(Emitter& e, const ParticleEmitter& def, int count, Vector3 base, float yaw = 0);
    float Next(Emitter& e);  // [0, 1)

    std::map<std::uint64_t, Emitter> mEmitters;  // by the emitter's object serial
    std::size_t mAlive = 0;
};

}  // namespace fg
