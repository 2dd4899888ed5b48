// A camera: the view the window host draws from. The main camera is the first camera on a shown
// object tagged "MainCamera"; it looks along its object's forward (+z).
#pragma once

#include "platform/registry.h"
#include "platform/scene.h"

namespace fg {

class World;

class Camera : public Component {
public:
    static const TypeInfo& Type();

    float fieldOfView = 60;  // vertical, degrees
    float nearPlane = 0.1f;  // m
    float farPlane = 300;    // m
};

// The main camera of the scene, or null.
Camera* MainCamera(const World& world);

}  // namespace fg
