#include "match/PlayerFollow.h"

namespace fg {

const TypeInfo& PlayerFollow::Type() {
    static const TypeInfo type =
        TypeBuilder<PlayerFollow>("PlayerFollow", "The follow camera of the match.")
            .Field("PlayerTransform", &PlayerFollow::PlayerTransform, "the followed object")
            .Field("SmoothFactor", &PlayerFollow::SmoothFactor, "interpolation factor per frame")
            .Field("stopcamera", &PlayerFollow::stopcamera, "the camera no longer moves")
            .Build();
    return type;
}

}  // namespace fg
