// Builds the Detour navigation mesh of a scene from plain geometry: a horizontal ground
// rectangle and the boxes that stand on it. Knows nothing of scene objects (see nav_geometry.h).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"

class dtNavMesh;

namespace fg {

struct NavBuildSettings {
    Vector3 center;        // m, world centre of the ground rectangle; its y is the ground height
    Vector2 size{40, 40};  // m, x and z extent of the ground rectangle
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float cellSize = 0.2f;
};

// An obstacle as the eight world corners of a box (any orientation). Corner i has the local
// signs x = bit 0, y = bit 1, z = bit 2 of i (set: +, clear: -).
using NavBox = std::array<Vector3, 8>;

// Highest step an agent walks up, and the vertical resolution of the build.
constexpr float kNavClimb = 0.3f;       // m
constexpr float kNavCellHeight = 0.1f;  // m

// What a build can take. Recast lays a grid of cells over the ground (its memory and time grow
// with the grid's area), keeps the erosion by agentRadius in 8-bit distances (two per cell) and
// the free height above a cell in 8 bits of kNavCellHeight; far from the origin a float no
// longer resolves a cell.
constexpr int kNavMaxGridSide = 2048;  // cells along either side of the ground
constexpr float kNavMinCellSize = 0.01f, kNavMaxCellSize = 10;  // m
constexpr int kNavMaxRadiusCells = 127;                         // agentRadius in cells of cellSize
constexpr float kNavMinAgentHeight = 0.3f, kNavMaxAgentHeight = 25;  // m
constexpr float kNavMaxCentreDistance = 1e5f;  // m, of the ground's centre from the origin

// A setting a build cannot take: the NavMeshSurface field at fault (empty for the centre, which
// is the object's position) and why, with the value.
struct NavSettingsFault {
    std::string field;
    std::string reason;

    // "field 'cellSize': must be ...", or the reason alone.
    std::string Text() const;
};

// The first setting outside what a build can take, in the order centre, size, cellSize (and the
// grid they make), agentRadius, agentHeight; nothing when the build can go ahead.
std::optional<NavSettingsFault> FindNavSettingsFault(const NavBuildSettings& settings);

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// Detour's binary form of a mesh of one tile (dtNavMesh tile data), as dtCreateNavMeshData
// writes it: the same inputs give the same bytes.
using NavTileData = std::vector<unsigned char>;

// Raised whenever the build changes in a way NavMeshKey does not see (an added step, another
// order of filters), so that meshes cached by an older build are never read.
constexpr std::uint32_t kNavMeshFormat = 1;

// The walkable ground: the rectangle, minus every box that leaves less than agentHeight of
// free room above it, shrunk by agentRadius from the boxes and from the rectangle's edges.
// Boxes are never walked on, whatever their height. On failure (settings it cannot take, or no
// walkable ground left) returns null with `error` saying why. Costs a few milliseconds for a
// 40 m x 40 m pitch.
NavMeshPtr BuildNavMesh(const NavBuildSettings& settings, const std::vector<NavBox>& obstacles,
                        std::string& error);
// The two halves of BuildNavMesh: the tile data, and a mesh loaded from it (a copy of it).
std::optional<NavTileData> BuildNavTileData(const NavBuildSettings& settings,
                                            const std::vector<NavBox>& obstacles,
                                            std::string& error);
NavMeshPtr LoadNavMesh(const NavTileData& tile, std::string& error);

// A hash of everything the mesh of `settings` and `obstacles` depends on: the settings, every
// obstacle corner, Recast's constants, Detour's data version and kNavMeshFormat.
std::uint64_t NavMeshKey(const NavBuildSettings& settings, const std::vector<NavBox>& obstacles);

// Appends the 12 triangles of `box` to a Recast triangle soup, wound outwards.
void AppendBoxTriangles(const NavBox& box, std::vector<float>& vertices,
                        std::vector<int>& triangles);

}  // namespace fg
