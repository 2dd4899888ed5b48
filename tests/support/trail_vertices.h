// What tests read off the trails' triangles (engine/render/trails.h).
#pragma once

#include <algorithm>
#include <vector>

#include "engine/render/trails.h"

namespace fg::test {

// The strongest alpha of any vertex; 0 for none.
inline float MaxAlpha(const std::vector<TrailVertex>& vertices) {
    float a = 0;
    for (const TrailVertex& v : vertices) a = std::max(a, v.color[3]);
    return a;
}

}  // namespace fg::test
