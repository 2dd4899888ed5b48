// Transform, GameObject and Component: the parts of the object model that live in the object.
#include <cassert>

#include "engine/core/engine.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace fg {

// --- Transform --------------------------------------------------------------------------------

// A write moves the objects below too, so their versions step on with it: version() is then one
// read however deep the object lies (physics and navigation ask it of every body and agent each
// step), and a write costs a walk of the object's subtree, which is small and rarely written.
void Transform::Written() {
    ++mVersion;
    for (TransformWatch* w = mWatch; w; w = w->also) ++w->writes;
    for (GameObject* child : mOwner.children()) child->transform().Written();
}

void Transform::SetLocalPosition(Vector3 p) {
    mLocalPosition = p;
    Written();
}
void Transform::SetLocalRotation(Quaternion q) {
    mLocalRotation = q;
    Written();
}
void Transform::SetLocalScale(Vector3 s) {
    mLocalScale = s;
    Written();
}

// Most objects are not turned against their parents (a rig at rest, a pitch's goal posts):
// their products with the identity are skipped, which gives equal values.
namespace {
bool IsIdentity(Quaternion q) {
    return q.x == 0 && q.y == 0 && q.z == 0 && q.w == 1;
}
Quaternion Compose(Quaternion a, Quaternion b) {
    return IsIdentity(b) ? a : IsIdentity(a) ? b : a * b;
}
Vector3 Turn(Quaternion q, Vector3 v) {
    return IsIdentity(q) ? v : q * v;
}
}  // namespace

// Kept from the last time it was asked for until version() steps on, which every write to this
// transform or a parent's does: a bone's pose, asked for by physics, its children and the
// renderer in one frame, is composed once, from its parent's kept one.
const Transform::Pose& Transform::WorldPose() const {
    if (mWorldPoseVersion == mVersion) return mWorldPose;
    const GameObject* parent = mOwner.parent();
    if (!parent) {
        mWorldPose = {mLocalPosition, mLocalRotation};
    } else {
        const Transform& up = parent->transform();
        const Pose& p = up.WorldPose();
        Vector3 offset = Vector3::Scale(mLocalPosition, up.mLocalScale);
        mWorldPose = {p.position + Turn(p.rotation, offset), Compose(p.rotation, mLocalRotation)};
    }
    mWorldPoseVersion = mVersion;
    return mWorldPose;
}

Vector3 Transform::position() const {
    return WorldPose().position;
}
Quaternion Transform::rotation() const {
    return WorldPose().rotation;
}

Vector3 Transform::LocalPositionFor(Vector3 world) const {
    const GameObject* parent = mOwner.parent();
    if (!parent) return world;
    const Pose& p = parent->transform().WorldPose();
    Vector3 local = p.rotation.Inverse() * (world - p.position);
    Vector3 s = parent->transform().localScale();
    return {local.x / s.x, local.y / s.y, local.z / s.z};
}

Quaternion Transform::LocalRotationFor(Quaternion world) const {
    const GameObject* parent = mOwner.parent();
    return parent ? parent->transform().rotation().Inverse() * world : world;
}

void Transform::SetPosition(Vector3 world) {
    SetLocalPosition(LocalPositionFor(world));
}

void Transform::SetRotation(Quaternion world) {
    SetLocalRotation(LocalRotationFor(world));
}

// Neither local value depends on the other: the parent's pose alone turns world into local.
void Transform::SetPositionAndRotation(Vector3 world, Quaternion worldRotation) {
    mLocalPosition = LocalPositionFor(world);
    mLocalRotation = LocalRotationFor(worldRotation);
    Written();
}

void Transform::SetForward(Vector3 direction) {
    if (direction.Length() > 1e-6f) SetRotation(Quaternion::LookRotation(direction));
}

void Transform::Rotate(Vector3 eulerDegrees) {
    SetLocalRotation(mLocalRotation * Quaternion::Euler(eulerDegrees));
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    const Pose& p = WorldPose();
    return p.position + Turn(p.rotation, Vector3::Scale(local, mLocalScale));
}

Vector3 Transform::InverseTransformDirection(Vector3 world) const {
    return rotation().Inverse() * world;
}

// --- GameObject -------------------------------------------------------------------------------

GameObject::GameObject(World& world, std::string name) : mWorld(world), mName(std::move(name)) {}
GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (active != mActiveSelf) Engine::Of(mWorld).objects().SetActive(*this, active);
}

Component& GameObject::AddComponent(const TypeInfo& type) {
    return Engine::Of(mWorld).objects().Add(*this, type, true);
}

// --- Component --------------------------------------------------------------------------------

Transform& Component::transform() const {
    return mObject->transform();
}
World& Component::world() const {
    return mObject->world();
}

void Component::SetEnabled(bool enabled) {
    if (enabled != mEnabled) Engine::Of(world()).objects().SetEnabled(*this, enabled);
}

bool Component::isActiveAndEnabled() const {
    return mEnabled && mObject->activeInHierarchy();
}

void Component::Invoke(const OperationBase& op, float delaySeconds) {
    assert(type().FindOperation(op.name()) == &op && "Invoke of another type's operation");
    Engine::Of(world()).calls().Schedule(*this, op, delaySeconds);
}

void Component::StartRoutine(Routine routine) {
    Engine::Of(world()).routines().Start(*this, std::move(routine));
}

}  // namespace fg
