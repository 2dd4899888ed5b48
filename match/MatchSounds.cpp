#include "match/MatchSounds.h"

#include <algorithm>
#include <string_view>

#include "platform/audio.h"
#include "platform/world.h"

namespace fg::match_sounds {

namespace {
bool Has(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}
}  // namespace

void Kicked(World& world, Vector3 impulse) {
    world.audio().Play(sounds::kKick,
                       std::clamp(impulse.Length() / kLoudestKick, kSoftestKick, 1.0f));
}

// The goal's parts are known by name, as the renderer knows them (engine/render/draw_list.h).
void BallHit(World& world, const GameObject& other, Vector3 ballVelocity) {
    const std::string& name = other.name();
    bool net = Has(name, "Net"), frame = Has(name, "Post") || Has(name, "Crossbar");
    if (!net && !frame) return;
    world.audio().Play(net ? sounds::kNet : sounds::kPost,
                       std::clamp(ballVelocity.Length() / kLoudestHit, kSoftestHit, 1.0f));
}

void MatchStarted(World& world) {
    world.audio().Play(sounds::kWhistle, 1);
    world.audio().Loop(sounds::kCrowd, kCrowdVolume);
}

void GoalScored(World& world) {
    world.audio().Loop(sounds::kCrowd, 0);
    world.audio().Play(sounds::kCheer, 1);
}

void LevelFailed(World& world) {
    world.audio().Loop(sounds::kCrowd, 0);
    world.audio().Play(sounds::kGroan, 1);
}

void MatchLeft(World& world) {
    world.audio().Loop(sounds::kCrowd, 0);
}

}  // namespace fg::match_sounds
