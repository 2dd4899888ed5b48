#include "match/CameraFollow.h"

namespace fg {

const TypeInfo& CameraFollow::Type() {
    static const TypeInfo type =
        TypeBuilder<CameraFollow>("CameraFollow",
                                  "A follow camera that looks at its target from behind and above.")
            .Field("playerObject", &CameraFollow::playerObject, "the followed object")
            .Field("distanceFromObject", &CameraFollow::distanceFromObject,
                   "distance from the target along the view direction", "m", Between(0, 1e4))
            .Build();
    return type;
}

// The view direction comes from the position before this frame's move. The heading includes
// the height difference, so the horizontal distance is shorter than distanceFromObject whenever
// the camera is above the target; the height is always half the distance.
void CameraFollow::Update() {
    if (!playerObject) return;
    Vector3 target = playerObject->transform().position();
    Vector3 heading = (target - transform().position()).Normalized();
    transform().SetForward(heading);
    Vector3 p = target - heading * distanceFromObject;
    transform().SetPosition({p.x, target.y + distanceFromObject * 0.5f, p.z});
}

}  // namespace fg
