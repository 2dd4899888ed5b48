#include "engine/render/meshes.h"

#include <cmath>
#include <utility>

namespace fg {

MeshData BoxData() {
    MeshData d;
    const Vector3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    for (Vector3 n : normals) {
        // Two axes across the face.
        Vector3 u = std::abs(n.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
        Vector3 v = Vector3::Cross(n, u);
        unsigned base = d.count();
        for (int i = 0; i < 4; ++i) {
            float a = (i == 1 || i == 2) ? 0.5f : -0.5f, b = i >= 2 ? 0.5f : -0.5f;
            d.Vertex(n * 0.5f + u * a + v * b, n);
        }
        d.indices.insert(d.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return d;
}

MeshData SphereData(int stacks, int slices) {
    MeshData d;
    for (int i = 0; i <= stacks; ++i) {
        float polar = 3.14159265f * float(i) / float(stacks);
        for (int j = 0; j <= slices; ++j) {
            float az = 2 * 3.14159265f * float(j) / float(slices);
            Vector3 p{std::sin(polar) * std::cos(az), std::cos(polar),
                      std::sin(polar) * std::sin(az)};
            d.Vertex(p, p);
        }
    }
    for (int i = 0; i < stacks; ++i)
        for (int j = 0; j < slices; ++j) {
            unsigned a = unsigned(i * (slices + 1) + j), b = a + unsigned(slices + 1);
            d.indices.insert(d.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    return d;
}

MeshData CylinderData(int slices) {
    MeshData d;
    for (int j = 0; j <= slices; ++j) {
        float az = 2 * 3.14159265f * float(j) / float(slices);
        Vector3 n{std::cos(az), 0, std::sin(az)};
        d.Vertex({n.x, -0.5f, n.z}, n);
        d.Vertex({n.x, 0.5f, n.z}, n);
    }
    for (unsigned j = 0; j < unsigned(slices); ++j) {
        unsigned a = 2 * j;
        d.indices.insert(d.indices.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
    }
    return d;
}

MeshData SquareData() {
    MeshData d;
    for (auto [x, z] : {std::pair{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}})
        d.Vertex({x, 0, z}, {0, 1, 0});
    d.indices = {0, 1, 2, 0, 2, 3};
    return d;
}

}  // namespace fg
