// A simpler follow camera: looks at its target from `distanceFromObject` back along its line of
// sight, at half that distance above the target.
#pragma once

#include "platform/handle.h"
#include "platform/registry.h"

namespace fg {

class CameraFollow : public Component {
public:
    static const TypeInfo& Type();

    Handle<GameObject> playerObject;  // the followed object
    float distanceFromObject = 6;     // m along the view direction

    void Update() override;
};

}  // namespace fg
