#include "engine/render/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/world.h"

namespace fg {

namespace {

// A particle's spin about its axis, radians a second, at most.
constexpr float kMaxSpin = 12;
constexpr float kTwoPi = 6.2831853f;

Vector3 Unit(Vector3 v) {
    float l = v.Length();
    return l > 1e-6f ? v * (1 / l) : Vector3{0, 1, 0};
}

// Turns `v` about +y by `yaw` radians: +z goes to (sin yaw, 0, cos yaw).
Vector3 Yawed(Vector3 v, float yaw) {
    float c = std::cos(yaw), s = std::sin(yaw);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

// Two unit vectors square to `axis` and to each other; for straight up, x and z.
void Across(Vector3 axis, Vector3& u, Vector3& v) {
    Vector3 ref = std::abs(axis.z) > 0.999f ? Vector3{1, 0, 0} : Vector3{0, 0, 1};
    u = Vector3::Cross(axis, ref).Normalized();
    v = Vector3::Cross(u, axis);
}

}  // namespace

float ParticleSystem::Next(Emitter& e) {
    e.random = e.random * 1664525u + 1013904223u;
    return float(e.random >> 8) / float(1u << 24);
}

void ParticleSystem::Emit(Emitter& e, const ParticleEmitter& def, int count, Vector3 at,
                          float yaw) {
    Vector3 base = at + Yawed(def.origin, yaw);
    const Color colours[] = {def.color1, def.color2, def.color3, def.color4};
    float cone = std::clamp(def.spread, 0.0f, 180.0f) * kDegToRad;
    Vector3 w = Unit(Yawed(def.direction, yaw)), u, v;
    Across(w, u, v);
    for (int i = 0; i < count && mAlive < kMaxParticles; ++i, ++mAlive) {
        Particle p;
        p.position = base + Vector3{(Next(e) - 0.5f) * def.area.x, (Next(e) - 0.5f) * def.area.y,
                                    (Next(e) - 0.5f) * def.area.z};
        // Uniform over the cap of the cone around w.
        float cosTheta = 1 - Next(e) * (1 - std::cos(cone)), phi = kTwoPi * Next(e);
        float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
        Vector3 dir =
            u * (sinTheta * std::cos(phi)) + w * cosTheta + v * (sinTheta * std::sin(phi));
        p.velocity = dir * (def.speed * (0.6f + 0.4f * Next(e)));
        p.axis = Unit({Next(e) - 0.5f, Next(e) - 0.5f, Next(e) - 0.5f});
        p.spin = (Next(e) * 2 - 1) * kMaxSpin;
        p.lifetime = def.lifetime * (0.75f + 0.25f * Next(e));
        p.size = def.size * (0.7f + 0.6f * Next(e));
        p.color = colours[std::min(3, int(Next(e) * 4))];
        e.particles.push_back(p);
    }
}

void ParticleSystem::Update(const World& world, float dt, const ParticleKick* kick) {
    for (auto& [serial, e] : mEmitters) e.seen = false;
    for (const GameObject* o : world.objects()) {
        auto* def = o->GetComponent<ParticleEmitter>();
        if (!def) continue;
        auto [it, fresh] = mEmitters.try_emplace(o->serial());
        Emitter& e = it->second;
        if (fresh) {
            e.source = def;
            e.random = std::uint32_t(def->seed) * 2654435761u + 1;
        }
        e.seen = true;
        bool active = o->activeInHierarchy();
        Vector3 at = o->transform().position();
        bool onKick = def->burstOn == ParticleEmitter::BurstOn::Kick;
        if (active && !e.wasActive && !onKick) Emit(e, *def, def->burst, at);
        if (active && onKick && kick && kick->ball == o)
            Emit(e, *def, def->burst, kick->spot, std::atan2(kick->heading.x, kick->heading.z));
        e.wasActive = active;
        if (active && def->rate > 0) {
            e.owed += def->rate * dt;
            int whole = int(e.owed);
            e.owed -= float(whole);
            Emit(e, *def, whole, at);
        }
        float slow = std::max(0.0f, 1 - def->drag * dt);
        for (Particle& p : e.particles) {
            p.age += dt;
            // The mean of the old and new velocity: exact under gravity alone, whatever dt.
            Vector3 before = p.velocity;
            p.velocity = Vector3{before.x, before.y - def->gravity * dt, before.z} * slow;
            p.position = p.position + (before + p.velocity) * (dt / 2);
        }
        auto gone = std::remove_if(e.particles.begin(), e.particles.end(),
                                   [](const Particle& p) { return p.age >= p.lifetime; });
        mAlive -= std::size_t(e.particles.end() - gone);
        e.particles.erase(gone, e.particles.end());
    }
    for (auto it = mEmitters.begin(); it != mEmitters.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        mAlive -= it->second.particles.size();
        it = mEmitters.erase(it);
    }
}

void ParticleSystem::Draw(std::vector<ParticleDraw>& out) const {
    for (const auto& [serial, e] : mEmitters)
        for (const Particle& p : e.particles) {
            float left = p.lifetime - p.age,
                  fade = std::clamp(left / (0.2f * p.lifetime), 0.0f, 1.0f);
            // The axis turns about a fixed tilt as the particle spins: confetti flutters.
            float a = p.spin * p.age;
            Vector3 axis = Unit({p.axis.x * std::cos(a) - p.axis.z * std::sin(a), p.axis.y,
                                 p.axis.x * std::sin(a) + p.axis.z * std::cos(a)});
            Color c = p.color;
            c.a *= fade;
            out.push_back({p.position, axis, p.size, c});
        }
}

std::size_t ParticleSystem::count() const {
    return mAlive;
}

}  // namespace fg
