#include "platform/particles.h"

namespace fg {

const TypeInfo& ParticleEmitter::Type() {
    static const TypeInfo type =
        TypeBuilder<ParticleEmitter>(
            "ParticleEmitter",
            "Puts out particles (confetti, sparks, a kick's trail, turf) while its object is "
            "active, and a burst each time it becomes active or its ball is kicked; only the "
            "window reads it.")
            .Field("burst", &ParticleEmitter::burst,
                   "particles at once each time the object becomes active (or at a kick)", "",
                   Between(0, 5000))
            .EnumField("burstOn", &ParticleEmitter::burstOn, {"Shown", "Kick"},
                       "when the burst comes: Shown, as the object becomes active; Kick, as the "
                       "drawn boot meets the object's ball, from the spot it lay on, the "
                       "emitter's +z turned the way the ball goes")
            .Field("rate", &ParticleEmitter::rate, "particles a second while it is active", "/s",
                   Between(0, 5000))
            .Field("lifetime", &ParticleEmitter::lifetime, "how long a particle lasts", "s",
                   Between(0.05, 30))
            .Field("origin", &ParticleEmitter::origin, "where particles start, from the object",
                   "m")
            .Field("area", &ParticleEmitter::area, "size of the box around origin they start in",
                   "m")
            .Field("speed", &ParticleEmitter::speed, "speed at the start", "m/s", AtLeast(0))
            .Field("direction", &ParticleEmitter::direction,
                   "the axis the starts spread around (straight up by default)")
            .Field("spread", &ParticleEmitter::spread,
                   "largest angle of the start from `direction`", "degrees", Between(0, 180))
            .Field("gravity", &ParticleEmitter::gravity, "downward acceleration", "m/s²")
            .Field("drag", &ParticleEmitter::drag, "share of the speed lost each second", "1/s",
                   Between(0, 20))
            .Field("size", &ParticleEmitter::size, "a particle's side", "m", Between(0.001, 5))
            .Field("color1", &ParticleEmitter::color1, "a colour a particle may take")
            .Field("color2", &ParticleEmitter::color2, "another")
            .Field("color3", &ParticleEmitter::color3, "another")
            .Field("color4", &ParticleEmitter::color4, "another")
            .Field("seed", &ParticleEmitter::seed, "the same seed gives the same particles", "",
                   AtLeast(0))
            .Build();
    return type;
}

}  // namespace fg
