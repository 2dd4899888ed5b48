// The component types a run knows, by name: the engine's own (physics, user interface) and the
// game's. Scenes may only name types registered here.
#pragma once

#include <string_view>
#include <vector>

#include "platform/registry.h"

namespace fg {

class TypeRegistry {
public:
    // Adds a type; a second type of the same name is a programming error (std::logic_error).
    void Add(const TypeInfo& type);
    const TypeInfo* Find(std::string_view name) const;
    // In the order they were added.
    const std::vector<const TypeInfo*>& all() const { return mTypes; }
    // Every type's process-wide fields back to their launch values.
    void ResetStatics() const;

private:
    std::vector<const TypeInfo*> mTypes;
};

// Rigidbody, the colliders and the widgets.
void RegisterEngineTypes(TypeRegistry& types);

}  // namespace fg
