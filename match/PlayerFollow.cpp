#include "match/PlayerFollow.h"

namespace fg {

const TypeInfo& PlayerFollow::Type() {
    static const TypeInfo type =
        TypeBuilder<PlayerFollow>("PlayerFollow", "The follow camera of the match.")
            .Field("PlayerTransform", &PlayerFollow::PlayerTransform, "the followed object")
            .Field("SmoothFactor", &PlayerFollow::SmoothFactor, "interpolation factor per frame",
                   "", Between(0, 1))
            .Field("stopcamera", &PlayerFollow::stopcamera, "the camera no longer moves")
            .Build();
    return type;
}

void PlayerFollow::Start() {
    stopcamera = false;
    if (PlayerTransform)
        _cameraOffset = transform().position() - PlayerTransform->transform().position();
}

// The glide is a spherical interpolation of the two positions taken as vectors from the world
// origin: the direction turns by SmoothFactor of the angle and the length blends linearly. It
// is not a straight-line blend of the points. The camera does not turn.
void PlayerFollow::Update() {
    if (stopcamera || !PlayerTransform) return;
    Vector3 target = PlayerTransform->transform().position() + _cameraOffset;
    transform().SetPosition(Vector3::Slerp(transform().position(), target, SmoothFactor));
}

}  // namespace fg
