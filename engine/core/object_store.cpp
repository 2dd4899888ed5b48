#include "engine/core/object_store.h"

#include <algorithm>

#include "platform/registry.h"

namespace fg {

ObjectStore::~ObjectStore() {
    DestroyAll();
}

const std::vector<GameObject*>& ObjectStore::objects() const {
    if (mGone.empty()) return mOrder;
    std::sort(mGone.begin(), mGone.end());
    std::erase_if(mOrder, [this](GameObject* o) {
        return std::binary_search(mGone.begin(), mGone.end(), o);
    });
    mGone.clear();
    return mOrder;
}

GameObject& ObjectStore::Create(std::string name, GameObject* parent) {
    mOwned.push_back(std::make_unique<GameObject>(mWorld, std::move(name)));
    GameObject& object = *mOwned.back();
    object.mSerial = mNextSerial++;
    mOrder.push_back(&object);
    if (parent) SetParent(object, parent);
    return object;
}

Component& ObjectStore::Add(GameObject& object, const TypeInfo& type, bool wake) {
    object.mComponents.push_back(type.create());
    Component& c = *object.mComponents.back();
    c.mObject = &object;
    c.mType = &type;
    if (wake && object.mActiveInHierarchy) {
        c.mAwake = true;
        c.Awake();
        if (c.mLife && c.isActiveAndEnabled()) SetLive(c, true);
    }
    return c;
}

void ObjectStore::Wake(const std::vector<GameObject*>& batch) {
    std::vector<Component*> woken;
    for (GameObject* o : batch) {
        // A parent or child created earlier in the batch may have changed the hierarchy.
        o->mActiveInHierarchy = o->mActiveSelf && (!o->mParent || o->mParent->mActiveInHierarchy);
        if (!o->mActiveInHierarchy) continue;  // wakes when first shown
        for (auto& c : o->mComponents)
            if (!c->mAwake) woken.push_back(c.get());
    }
    for (Component* c : woken) {
        c->mAwake = true;
        c->Awake();
    }
    for (Component* c : woken)
        if (c->mLife && c->isActiveAndEnabled()) SetLive(*c, true);
}

void ObjectStore::SetLive(Component& c, bool live) {
    if (c.mLive == live) return;
    c.mLive = live;
    mListsDirty = true;
    if (live) {
        if (!c.mStarted) mPendingStart.push_back(&c);
        c.OnEnable();
    } else {
        c.OnDisable();
    }
}

void ObjectStore::Refresh(GameObject& object) {
    object.mActiveInHierarchy =
        object.mActiveSelf && (!object.mParent || object.mParent->mActiveInHierarchy);
    if (object.mActiveInHierarchy)
        for (auto& c : object.mComponents)
            if (!c->mAwake && c->mLife) {
                c->mAwake = true;
                c->Awake();
            }
    for (auto& c : object.mComponents)
        if (c->mAwake && c->mLife) SetLive(*c, c->isActiveAndEnabled());
    for (GameObject* child : object.mChildren) Refresh(*child);
}

void ObjectStore::SetActive(GameObject& object, bool active) {
    object.mActiveSelf = active;
    Refresh(object);
}

void ObjectStore::SetEnabled(Component& component, bool enabled) {
    component.mEnabled = enabled;
    if (component.mAwake && component.mLife) SetLive(component, component.isActiveAndEnabled());
}

void ObjectStore::SetParent(GameObject& child, GameObject* parent) {
    if (child.mParent) std::erase(child.mParent->mChildren, &child);
    child.mParent = parent;
    if (parent) parent->mChildren.push_back(&child);
    // The world pose changed with the parent: a write steps the subtree's versions on.
    child.mTransform.SetLocalPosition(child.mTransform.localPosition());
    Refresh(child);
}

void ObjectStore::RunStarts() {
    if (mPendingStart.empty()) return;
    // Start may create objects whose components join the pending list; they start next frame.
    std::vector<Component*> due;
    std::swap(due, mPendingStart);
    for (Component* c : due) {
        if (!c->mLife) continue;
        if (!c->mLive) {  // went inactive before starting: starts when it comes back
            continue;
        }
        if (!c->mStarted) {
            c->mStarted = true;
            c->Start();
        }
    }
}

void ObjectStore::RebuildLists() {
    mUpdateList.clear();
    mFixedList.clear();
    for (GameObject* o : objects())
        for (auto& c : o->mComponents) {
            if (!c->mLive) continue;
            if (c->mType->usesUpdate) mUpdateList.push_back(c.get());
            if (c->mType->usesFixedUpdate) mFixedList.push_back(c.get());
        }
    mListsDirty = false;
}

void ObjectStore::RunFixedUpdates() {
    if (mListsDirty) RebuildLists();
    // Objects created or woken during the loop join the lists next time; destruction is
    // deferred to the end of the frame, so every pointer in the list stays valid.
    for (std::size_t i = 0, n = mFixedList.size(); i < n && i < mFixedList.size(); ++i) {
        Component* c = mFixedList[i];
        if (c->mLive && c->mStarted) c->FixedUpdate();
    }
}

void ObjectStore::RunUpdates() {
    if (mListsDirty) RebuildLists();
    for (std::size_t i = 0, n = mUpdateList.size(); i < n && i < mUpdateList.size(); ++i) {
        Component* c = mUpdateList[i];
        if (c->mLive && c->mStarted) c->Update();
    }
}

void ObjectStore::Broadcast(bool paused) {
    std::vector<Component*> live;
    for (GameObject* o : objects())
        for (auto& c : o->mComponents)
            if (c->mLive) live.push_back(c.get());
    for (Component* c : live)
        if (c->mLife) c->OnApplicationPause(paused);
}

void ObjectStore::MarkForDestroy(GameObject& object) {
    if (object.mDestroyMarked) return;
    object.mDestroyMarked = true;
    mMarked.push_back(&object);
}

void ObjectStore::MarkSurvivor(GameObject& object) {
    GameObject* root = &object;
    while (root->mParent) root = root->mParent;
    root->mSurvivesLoads = true;
}

void ObjectStore::Destroy(GameObject& object) {
    // Children first, so that a parent's OnDestroy still finds a consistent tree above it.
    std::vector<GameObject*> children = object.mChildren;
    for (GameObject* child : children) Destroy(*child);
    for (auto& c : object.mComponents)
        if (c->mLive) {
            c->mLive = false;
            c->OnDisable();
        }
    object.mLife.reset();
    for (auto& c : object.mComponents) c->mLife.reset();
    for (auto& c : object.mComponents)
        if (c->mAwake) c->OnDestroy();
    if (object.mParent) std::erase(object.mParent->mChildren, &object);
    object.mParent = nullptr;
    mGone.push_back(&object);
    mListsDirty = true;
}

void ObjectStore::DestroyMarked() {
    if (mMarked.empty()) return;
    std::vector<GameObject*> marked;
    std::swap(marked, mMarked);
    for (GameObject* o : marked)
        if (o->mLife) Destroy(*o);
    std::erase_if(mPendingStart, [](Component* c) { return !c->mLife; });
    objects();  // the list lets go of the destroyed before they are freed
    std::erase_if(mOwned, [](const std::unique_ptr<GameObject>& o) { return !o->mLife; });
}

void ObjectStore::DestroyAllButSurvivors() {
    std::vector<GameObject*> roots;
    for (GameObject* o : objects())
        if (!o->mParent && !o->mSurvivesLoads) roots.push_back(o);
    for (GameObject* o : roots) MarkForDestroy(*o);
    DestroyMarked();
}

void ObjectStore::DestroyAll() {
    std::vector<GameObject*> roots;
    for (GameObject* o : objects())
        if (!o->mParent) roots.push_back(o);
    for (GameObject* o : roots) MarkForDestroy(*o);
    DestroyMarked();
}

}  // namespace fg
