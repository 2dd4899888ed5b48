// Handles between scene objects: a handle knows when what it points to is gone.
#pragma once

#include <memory>

namespace fg {

// The liveness token that every GameObject and Component owns. Handles watch it; it expires
// the moment its owner is destroyed, before the owner's memory is released.
using LifeToken = std::shared_ptr<const char>;
using LifeWatch = std::weak_ptr<const char>;

// A reference to a GameObject or a Component that reads as null once its target is destroyed.
// T must offer `const LifeToken& life() const`. Copying is cheap; checking costs one atomic load.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : mTarget(target) {
        if (target) mLife = target->life();
    }
    template <class U>
    Handle(const Handle<U>& other) : Handle(other.Get()) {}

    // The target, or null when it was never set or has been destroyed.
    T* Get() const { return mTarget && !mLife.expired() ? mTarget : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }

private:
    T* mTarget = nullptr;
    LifeWatch mLife;
};

}  // namespace fg
