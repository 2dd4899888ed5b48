// The follow camera of the match: keeps the offset to the ball it had at level start, gliding
// towards it each frame, and freezes for good once the ball leaves the pitch.
#pragma once

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/registry.h"

namespace fg {

class PlayerFollow : public Component {
public:
    static const TypeInfo& Type();

    Handle<GameObject> PlayerTransform;  // the followed object
    float SmoothFactor = 0.5f;           // interpolation factor per frame
    bool stopcamera = false;             // set by the ball when it leaves the pitch

    void Start() override;
    void Update() override;

private:
    Vector3 _cameraOffset;  // camera minus target at level start
};

}  // namespace fg
