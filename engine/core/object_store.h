// Owns the scene objects and runs their life: creation, waking, the per-frame lists, activation,
// destruction and which objects survive a scene load.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene.h"

namespace fg {

class ObjectStore {
public:
    explicit ObjectStore(World& world) : mWorld(world) {}
    ~ObjectStore();

    // A new object; woken objects' components get Awake at once, others wait for Wake().
    GameObject& Create(std::string name, GameObject* parent);
    // A component on `object`. With `wake`, Awake (and OnEnable if live) run now.
    Component& Add(GameObject& object, const TypeInfo& type, bool wake);
    // Awake, then OnEnable where live, for every component of these objects, in order: all the
    // Awakes of the batch first, so that every object of a scene exists when any Awake runs.
    void Wake(const std::vector<GameObject*>& batch);

    void SetActive(GameObject& object, bool active);
    void SetEnabled(Component& component, bool enabled);
    void SetParent(GameObject& child, GameObject* parent);

    // Start for every component that became live since the last call.
    void RunStarts();
    // FixedUpdate or Update of every live component of the types that use it.
    void RunFixedUpdates();
    void RunUpdates();
    // OnApplicationPause on every live component.
    void Broadcast(bool paused);

    // Destruction at the end of the frame (children with it).
    void MarkForDestroy(GameObject& object);
    void DestroyMarked();
    // The scene change: destroys every object not marked to survive.
    void DestroyAllButSurvivors();
    void MarkSurvivor(GameObject& object);
    // Ends every object now, survivors included (engine shutdown).
    void DestroyAll();

    // Every object in creation order, until its destruction is over (its own OnDestroy still
    // finds it, its parent's no longer).
    const std::vector<GameObject*>& objects() const;

private:
    void RebuildLists();
    void Refresh(GameObject& object);  // recomputes activeInHierarchy and OnEnable/OnDisable
    void SetLive(Component& c, bool live);
    void Destroy(GameObject& object);

    World& mWorld;
    std::vector<std::unique_ptr<GameObject>> mOwned;
    mutable std::vector<GameObject*> mOrder;
    // Destroyed, still in mOrder: they leave it all at once at the next look at the list, so
    // that a scene of thousands of objects ends without moving the list down for each.
    mutable std::vector<GameObject*> mGone;
    std::vector<Component*> mPendingStart;
    std::vector<Component*> mUpdateList, mFixedList;
    bool mListsDirty = true;
    std::vector<GameObject*> mMarked;
    std::uint64_t mNextSerial = 1;
};

}  // namespace fg
