// Every component type of the game, registered with the engine's own.
#pragma once

#include "engine/core/type_registry.h"

namespace fg {

// The registry of engine and game types, built once per process.
const TypeRegistry& AllTypes();

}  // namespace fg
