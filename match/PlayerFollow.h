// The follow camera of the match: keeps its start offset to the ball; freezes when told.
#pragma once

#include "platform/handle.h"
#include "platform/registry.h"

namespace fg {

class PlayerFollow : public Component {
public:
    static const TypeInfo& Type();

    Handle<GameObject> PlayerTransform;  // the followed object
    float SmoothFactor = 0.5f;           // interpolation factor per frame
    bool stopcamera = false;             // set by the ball when it leaves the pitch

    // Following the ball arrives with the cameras; for now the camera stays where it is.
    void Start() override { stopcamera = false; }
};

}  // namespace fg
