// Every moment the match makes a sound, and how loud: the match code calls these and names no
// sound itself (the sounds are platform/audio.h's).
//
//   moment                         sound               volume
//   the ball is kicked             kick                the impulse over kLoudestKick, at least
//                                                      kSoftestKick
//   the ball hits the net          net                 the ball's speed over kLoudestHit, at
//                                                      least kSoftestHit
//   the ball hits a post or bar    post                the same
//   Play is pressed                whistle, and the    1; the crowd at kCrowdVolume
//                                  crowd's loop starts
//   a goal                         cheer; crowd stops  1
//   the level is failed            groan; crowd stops  1
//   the match screen goes          crowd stops         (a scene load)
#pragma once

#include "platform/math.h"

namespace fg {

class GameObject;
class World;

namespace match_sounds {

constexpr float kLoudestKick = 2000;  // N s: a kick this hard or harder plays at full volume
constexpr float kSoftestKick = 0.15f;
constexpr float kLoudestHit = 20;  // m/s
constexpr float kSoftestHit = 0.1f;
constexpr float kCrowdVolume = 0.35f;

void Kicked(World& world, Vector3 impulse);
// `other` is what the ball touched: a net or a goal frame sounds, anything else is silent.
void BallHit(World& world, const GameObject& other, Vector3 ballVelocity);
void MatchStarted(World& world);
void GoalScored(World& world);
void LevelFailed(World& world);
void MatchLeft(World& world);

}  // namespace match_sounds
}  // namespace fg
