#include "match/PlayerController.h"

#include <cmath>

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/character.h"
#include "platform/world.h"

namespace fg {

const TypeInfo& PlayerController::Type() {
    static const TypeInfo type =
        TypeBuilder<PlayerController>("PlayerController",
                                      "Walks a character with the axes, relative to the main camera.")
            .Field("Speed", &PlayerController::Speed, "walking speed at full input", "m/s")
            .Field("RotationSpeed", &PlayerController::RotationSpeed,
                   "turning gain: degrees per second per radian still to turn")
            .Build();
    return type;
}

void PlayerController::Start() {
    _animator = GetComponent<Animator>();
    _characterController = GetComponent<CharacterController>();
}

// A steered direction 90 degrees to the right turns the character at about 377 degrees per
// second at first, slowing as it lines up. In the air it keeps its last ground velocity.
void PlayerController::Update() {
    Input& in = world().input();
    float h = in.GetAxis(Axis::Horizontal), v = in.GetAxis(Axis::Vertical);
    Vector3 forward{0, 0, 1}, right{1, 0, 0};
    if (!mCamera) mCamera = MainCamera(world());  // looked up again only when it is gone
    if (Camera* camera = mCamera.Get()) {
        forward = camera->transform().forward();
        right = camera->transform().right();
    }
    Vector3 f = Vector3::Scale(forward, {1, 0, 1}).Normalized();
    Vector3 m = f * v + right * h;
    if (m.Length() > 1) m = m.Normalized();
    Vector3 local = transform().InverseTransformDirection(m);
    float turn = std::atan2(local.x, local.z);
    float dt = world().deltaTime();
    float degrees = turn * RotationSpeed * dt;
    if (degrees != 0) transform().Rotate({0, degrees, 0});  // no turn is no write
    CharacterController* controller = _characterController.Get();
    if (controller && controller->isGrounded()) {
        if (_animator) _animator->SetBool("run", m.Length() > 0);
        _moveDir = transform().forward() * m.Length() * Speed;
    }
    _moveDir.y -= Gravity * dt;
    if (controller) controller->Move(_moveDir * dt);
}

}  // namespace fg
