// Walks a character with a character controller: the axes "Horizontal" and "Vertical" steer it
// relative to the main camera; it turns towards the steered direction, always walks along its
// own facing, plays its run animation and falls under gravity.
#pragma once

#include "platform/anim.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/registry.h"

namespace fg {

class Camera;
class CharacterController;

class PlayerController : public Component {
public:
    static const TypeInfo& Type();

    float Speed = 5;            // m/s at full input
    float RotationSpeed = 240;  // turning gain

    void Start() override;
    void Update() override;

    Vector3 moveDirection() const { return _moveDir; }

private:
    Vector3 Steering(float h, float v);

    Handle<Animator> _animator;
    Handle<CharacterController> _characterController;
    float Gravity = 20;      // m/s^2
    Vector3 _moveDir;        // the character's velocity, m/s
    Handle<Camera> mCamera;  // the main camera the input is relative to
};

}  // namespace fg
