/*
 * Describes the camera's editable fields with their units and ranges, and finds the camera that
 * draws the view.
 */
#include "platform/camera.h"

#include "platform/world.h"

namespace fg {

const TypeInfo& Camera::Type() {
    static const TypeInfo type =
        TypeBuilder<Camera>("Camera",
                            "The view drawn on screen; the main one is tagged \"MainCamera\".")
            .Field("fieldOfView", &Camera::fieldOfView, "vertical field of view", "deg",
                   Above(0, 179))
            .Field("nearPlane", &Camera::nearPlane, "nearest distance drawn", "m", Above(0, 1e5))
            .Field("farPlane", &Camera::farPlane, "farthest distance drawn", "m", Above(0, 1e6))
            .Build();
    return type;
}

// The first match in the world's object order wins. A tagged object without a Camera is passed
// over and the search goes on; null when none is left.
Camera* MainCamera(const World& world) {
    for (GameObject* o : world.objects())
        if (o->activeInHierarchy() && o->CompareTag("MainCamera"))
            if (auto* c = o->GetComponent<Camera>()) return c;
    return nullptr;
}

}  // namespace fg
