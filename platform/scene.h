// Scene objects, their transforms and the components that give them behaviour.
//
// Ownership: the engine owns every GameObject and Component. Game code keeps Handles (never raw
// pointers across frames) and never deletes anything; World::Destroy ends an object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/routine.h"

namespace fg {

class Collider;
class Component;
class GameObject;
class OperationBase;
class World;
struct TypeInfo;

// Counts the writes to the transforms attached to it, each also counting its parents' writes
// (see Transform::SetWatch): a system that mirrors many transforms learns that none of them
// moved without reading each one.
struct TransformWatch {
    std::uint64_t writes = 0;
    // Counts every write this one counts as well, when set (and so on down the chain): a watch
    // of one transform that also counts in a watch shared by many tells both whether that one
    // moved and whether any moved. Must outlive this watch's attachments.
    TransformWatch* also = nullptr;
};

// Position, rotation and scale of an object relative to its parent (or the world, at the root).
class Transform {
public:
    explicit Transform(GameObject& owner) : mOwner(owner) {}

    Vector3 localPosition() const { return mLocalPosition; }
    Quaternion localRotation() const { return mLocalRotation; }
    Vector3 localScale() const { return mLocalScale; }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);

    // World-space values, composed through the parents.
    Vector3 position() const;
    Quaternion rotation() const;
    void SetPosition(Vector3 world);
    void SetRotation(Quaternion world);
    // SetPosition then SetRotation, with the same results, in one write: the object's subtree
    // is moved once.
    void SetPositionAndRotation(Vector3 world, Quaternion worldRotation);

    Vector3 forward() const { return rotation() * Vector3{0, 0, 1}; }
    Vector3 right() const { return rotation() * Vector3{1, 0, 0}; }
    Vector3 up() const { return rotation() * Vector3{0, 1, 0}; }
    // Turns the object so that its forward is `direction` (world), keeping world up.
    void SetForward(Vector3 direction);
    // Rotates about the object's own axes by Euler angles in degrees.
    void Rotate(Vector3 eulerDegrees);
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformDirection(Vector3 world) const;

    // Increases on every write to this transform or a parent's, so that systems mirroring it
    // (physics) can tell a move by game code from their own.
    std::uint64_t version() const { return mVersion; }
    // From now on every write that steps version() on also counts in `watch`; null detaches.
    // A transform has one watch at a time, and the watch must outlive the attachment.
    void SetWatch(TransformWatch* watch) { mWatch = watch; }

private:
    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };
    void Written();
    const Pose& WorldPose() const;
    Vector3 LocalPositionFor(Vector3 world) const;
    Quaternion LocalRotationFor(Quaternion world) const;

    GameObject& mOwner;
    Vector3 mLocalPosition;
    Quaternion mLocalRotation;
    Vector3 mLocalScale{1, 1, 1};
    std::uint64_t mVersion = 0;
    TransformWatch* mWatch = nullptr;
    mutable Pose mWorldPose;  // as of mWorldPoseVersion
    mutable std::uint64_t mWorldPoseVersion = ~std::uint64_t(0);
};

// What a collision-begin call hands the component: the other side of the contact.
struct Collision {
    GameObject& gameObject;  // the other object
    Collider& collider;      // the other object's collider that touched
    Vector3 point;           // a world point of the contact
};

// A behaviour attached to a GameObject. The engine creates it (from a scene or AddComponent),
// calls its moments on the main thread, and destroys it with its object.
//
// Call moments, in the order of one frame (see engine/core/frame.cpp):
//   Awake              once, when the object is created (or first shown, if it starts hidden),
//                      after every field of the scene is set; the other objects of the scene
//                      exist but may not have woken yet.
//   OnEnable/OnDisable when the component becomes, or stops being, enabled and active in the
//                      hierarchy (after Awake; before OnDestroy).
//   Start              once, at the start of the first frame in which it is enabled and active.
//   FixedUpdate        each physics step of 0.02 s game time, before the step.
//   OnCollisionEnter   after a physics step, once per new contact with a non-trigger collider.
//   OnTriggerEnter     after a physics step, once per new overlap with a trigger (on both sides).
//   Update             each frame, after the physics steps.
//   OnApplicationPause when the app goes to the background (true) or returns (false).
//   OnDestroy          once, when the object is destroyed; handles to it are already null.
// Moments other than OnDestroy are skipped while the object is inactive or the component
// disabled; OnDestroy reaches only components that woke. A type pays for Update or FixedUpdate only
// if it overrides them.
class Component {
public:
    virtual ~Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void Update() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnDestroy() {}

    GameObject& gameObject() const { return *mObject; }
    Transform& transform() const;
    World& world() const;
    const TypeInfo& type() const { return *mType; }
    const LifeToken& life() const { return mLife; }

    bool enabled() const { return mEnabled; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // The component of type T on the same object, or null.
    template <class T>
    T* GetComponent() const;

protected:
    // Schedules `op` (an operation of this component's own type) `delaySeconds` of game time
    // from now. Every call adds one pending call; none is merged or cancelled, and all end
    // with this component.
    void Invoke(const OperationBase& op, float delaySeconds);
    // Starts a step sequence owned by this component: it runs at once up to its first wait.
    void StartRoutine(Routine routine);

private:
    friend class ObjectStore;
    GameObject* mObject = nullptr;
    const TypeInfo* mType = nullptr;
    LifeToken mLife = std::make_shared<const char>();
    bool mEnabled = true;
    bool mStarted = false;
    bool mAwake = false;
    bool mLive = false;  // awake, enabled and active: OnEnable has run without OnDisable
};

// A named thing in a scene, with a tag, an active flag, a transform, components and children.
class GameObject {
public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return mName; }
    const std::string& tag() const { return mTag; }
    void SetTag(std::string tag) { mTag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return mTag == tag; }

    bool activeSelf() const { return mActiveSelf; }
    // Active itself and every parent active: "shown".
    bool activeInHierarchy() const { return mActiveInHierarchy; }
    void SetActive(bool active);

    Transform& transform() { return mTransform; }
    const Transform& transform() const { return mTransform; }
    GameObject* parent() const { return mParent; }
    const std::vector<GameObject*>& children() const { return mChildren; }
    const std::vector<std::unique_ptr<Component>>& components() const { return mComponents; }
    World& world() const { return mWorld; }
    const LifeToken& life() const { return mLife; }
    // Creation order within the run: later objects are drawn over earlier ones.
    std::uint64_t serial() const { return mSerial; }

    // The first component of type T (or derived from it) on this object, or null.
    template <class T>
    T* GetComponent() const {
        for (auto& c : mComponents)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // The first T on this object or any descendant, depth first.
    template <class T>
    T* GetComponentInChildren() const {
        if (T* t = GetComponent<T>()) return t;
        for (auto* child : mChildren)
            if (T* t = child->GetComponentInChildren<T>()) return t;
        return nullptr;
    }

    // Creates a component of a registered type, woken at once (see Component).
    template <class T>
    T& AddComponent() {
        return static_cast<T&>(AddComponent(T::Type()));
    }
    Component& AddComponent(const TypeInfo& type);

private:
    friend class ObjectStore;
    friend class Transform;
    World& mWorld;
    std::string mName;
    std::string mTag = "Untagged";
    bool mActiveSelf = true;
    bool mActiveInHierarchy = true;
    bool mDestroyMarked = false;
    bool mSurvivesLoads = false;
    std::uint64_t mSerial = 0;
    Transform mTransform{*this};
    GameObject* mParent = nullptr;
    std::vector<GameObject*> mChildren;
    std::vector<std::unique_ptr<Component>> mComponents;
    LifeToken mLife = std::make_shared<const char>();
};

template <class T>
T* Component::GetComponent() const {
    return mObject->GetComponent<T>();
}

}  // namespace fg
