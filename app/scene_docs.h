// The component reference of docs/scenes.md, generated from the type registry so that the
// documentation and the scene loader can never disagree (a test compares the two).
#pragma once

#include <string>

#include "engine/core/type_registry.h"

namespace fg {

// Markdown: one section per component type with its fields (name, kind, default, unit, range,
// meaning) and its operations.
std::string ComponentReference(const TypeRegistry& types);

}  // namespace fg
