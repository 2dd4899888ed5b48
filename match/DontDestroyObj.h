// Keeps its object alive across scene loads.
#pragma once

#include "platform/registry.h"
#include "platform/world.h"

namespace fg {

class DontDestroyObj : public Component {
public:
    static const TypeInfo& Type();
    void Start() override { world().DontDestroyOnLoad(gameObject()); }
};

}  // namespace fg
