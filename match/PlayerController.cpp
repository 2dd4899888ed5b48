#include "match/PlayerController.h"

#include <cmath>

#include "platform/camera.h"
#include "platform/character.h"
#include "platform/input.h"
#include "platform/world.h"

namespace fg {

const TypeInfo& PlayerController::Type() {
    static const TypeInfo type =
        TypeBuilder<PlayerController>(
            "PlayerController", "Walks a character with the axes, relative to the main camera.")
            .Field("Speed", &PlayerController::Speed, "walking speed at full input", "m/s",
                   Between(0, 1000))
            .Field("RotationSpeed", &PlayerController::RotationSpeed,
                   "turning gain: degrees per second per radian still to turn", "", Between(0, 1e5))
            .Build();
    return type;
}

void PlayerController::Start() {
    _animator = GetComponent<Animator>();
    _characterController = GetComponent<CharacterController>();
}

// The axes as a direction on the ground, relative to the main camera, at most 1 long.
Vector3 PlayerController::Steering(float h, float v) {
    if (h == 0 && v == 0) return {};  // whatever the camera: the idle character's every frame
    Vector3 forward{0, 0, 1}, right{1, 0, 0};
    if (!mCamera) mCamera = MainCamera(world());  // looked up again only when it is gone
    if (Camera* camera = mCamera.Get()) {
        Quaternion turn = camera->transform().rotation();
        forward = turn * Vector3{0, 0, 1};
        right = turn * Vector3{1, 0, 0};
    }
    Vector3 f = Vector3::Scale(forward, {1, 0, 1}).Normalized();
    Vector3 m = f * v + right * h;
    return m.Length() > 1 ? m.Normalized() : m;
}

// A steered direction 90 degrees to the right turns the character at about 377 degrees per
// second at first, slowing as it lines up. In the air it keeps its last ground velocity.
void PlayerController::Update() {
    Input& in = world().input();
    Vector3 m = Steering(in.GetAxis(Axis::Horizontal), in.GetAxis(Axis::Vertical));
    float dt = world().deltaTime();
    if (m != Vector3{}) {  // else the turn, atan2(0, 0), is 0
        Vector3 local = transform().InverseTransformDirection(m);
        float degrees = std::atan2(local.x, local.z) * RotationSpeed * dt;
        if (degrees != 0) transform().Rotate({0, degrees, 0});  // no turn is no write
    }
    CharacterController* controller = _characterController.Get();
    if (controller && controller->isGrounded()) {
        if (_animator) _animator->SetBool("run", m.Length() > 0);
        _moveDir = transform().forward() * m.Length() * Speed;
    }
    _moveDir.y -= Gravity * dt;
    if (controller) controller->Move(_moveDir * dt);
}

}  // namespace fg
