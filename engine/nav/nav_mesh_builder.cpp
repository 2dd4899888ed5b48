#include "engine/nav/nav_mesh_builder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/nav/nav_hash.h"

namespace fg {

void NavMeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

namespace {

constexpr unsigned short kWalkFlag = 1;  // the only polygon flag: the default filter needs one

// Recast's settings beyond the surface's fields. Every one is part of a cached mesh's key
// (NavMeshKey): a field added here must be added there.
struct RecastTuning {
    float slopeAngle = 45;     // degrees
    float maxEdgeLength = 12;  // m
    float maxSimplificationError = 1.3f;
    int minRegionSide = 8;     // cells; regions smaller than its square are dropped
    int mergeRegionSide = 20;  // cells; regions smaller than its square are merged
    int maxVertsPerPoly = 6;
    float detailSampleCells = 6;  // detail sample distance in cells
    int groundCells = 5;          // cells of the heightfield below the ground
    float groundGap = 0.001f;     // m, of the ground below a cell boundary
    float headroom = 0.5f;        // m, of the heightfield above agentHeight
};
constexpr RecastTuning kTuning;

// Each face as four corners whose (b - a) x (c - a) points out of the box.
constexpr int kBoxFaces[6][4] = {
    {2, 6, 7, 3}, {0, 1, 5, 4},  // +y, -y
    {1, 3, 7, 5}, {0, 4, 6, 2},  // +x, -x
    {4, 5, 7, 6}, {0, 2, 3, 1},  // +z, -z
};

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Appended piece by piece: GCC 12 misjudges a literal followed by '+' as an overlapping copy.
std::string Pair(double x, double z) {
    std::string text = "[";
    text.append(Number(x)).append(", ").append(Number(z)).append("]");
    return text;
}

void AppendQuad(const Vector3 (&corners)[4], std::vector<float>& vertices,
                std::vector<int>& triangles) {
    int base = int(vertices.size() / 3);
    for (Vector3 c : corners) vertices.insert(vertices.end(), {c.x, c.y, c.z});
    triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// What Recast keeps between the steps of one build; every part is freed with it.
struct BuildParts {
    rcContext context{false};
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* polygons = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();

    BuildParts() = default;
    BuildParts(const BuildParts&) = delete;
    BuildParts& operator=(const BuildParts&) = delete;
    ~BuildParts() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polygons);
        rcFreePolyMeshDetail(detail);
    }
};

// Cells of `cellSize` across a side of `size` about `centre`, from the bounds as MakeConfig
// sets them (far from the origin their floats round the side).
float GridCells(float centre, float size, float cellSize) {
    return ((centre + size / 2) - (centre - size / 2)) / cellSize;
}

rcConfig MakeConfig(const NavBuildSettings& s) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = kNavCellHeight;
    cfg.walkableSlopeAngle = kTuning.slopeAngle;
    cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(kNavClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(kTuning.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = kTuning.maxSimplificationError;
    cfg.minRegionArea = kTuning.minRegionSide * kTuning.minRegionSide;
    cfg.mergeRegionArea = kTuning.mergeRegionSide * kTuning.mergeRegionSide;
    cfg.maxVertsPerPoly = kTuning.maxVertsPerPoly;
    cfg.detailSampleDist = kTuning.detailSampleCells * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;
    // Room below the ground for its span and above it for what the agents walk under. Recast
    // rounds a span's top up to the next cell boundary: the ground lies just under one, so that
    // the mesh is at the ground's height (1 mm above), not up to a cell above it.
    cfg.bmin[0] = s.center.x - s.size.x / 2;
    cfg.bmin[1] = s.center.y - (float(kTuning.groundCells) * cfg.ch - kTuning.groundGap);
    cfg.bmin[2] = s.center.z - s.size.y / 2;
    cfg.bmax[0] = s.center.x + s.size.x / 2;
    cfg.bmax[1] = s.center.y + s.agentHeight + kTuning.headroom;
    cfg.bmax[2] = s.center.z + s.size.y / 2;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

// The ground first, then the obstacles: where a box stands on the ground the merged span takes
// the box's top and its unwalkable area.
bool Rasterize(BuildParts& p, const rcConfig& cfg, const NavBuildSettings& s,
               const std::vector<NavBox>& obstacles) {
    std::vector<float> vertices;
    std::vector<int> triangles;
    float x0 = cfg.bmin[0], x1 = cfg.bmax[0], z0 = cfg.bmin[2], z1 = cfg.bmax[2], y = s.center.y;
    AppendQuad({{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}}, vertices, triangles);
    std::vector<unsigned char> groundAreas(2, RC_NULL_AREA);
    rcMarkWalkableTriangles(&p.context, cfg.walkableSlopeAngle, vertices.data(),
                            int(vertices.size() / 3), triangles.data(), 2, groundAreas.data());
    if (!rcRasterizeTriangles(&p.context, vertices.data(), int(vertices.size() / 3),
                              triangles.data(), groundAreas.data(), 2, *p.solid, cfg.walkableClimb))
        return false;
    vertices.clear();
    triangles.clear();
    for (const NavBox& box : obstacles) AppendBoxTriangles(box, vertices, triangles);
    int count = int(triangles.size() / 3);
    std::vector<unsigned char> areas(std::size_t(count), RC_NULL_AREA);
    return count == 0 ||
           rcRasterizeTriangles(&p.context, vertices.data(), int(vertices.size() / 3),
                                triangles.data(), areas.data(), count, *p.solid, cfg.walkableClimb);
}

bool BuildPolygons(BuildParts& p, rcConfig& cfg, const NavBuildSettings& s,
                   const std::vector<NavBox>& obstacles, std::string& error) {
    rcContext* ctx = &p.context;
    if (!rcCreateHeightfield(ctx, *p.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                             cfg.ch) ||
        !Rasterize(p, cfg, s, obstacles)) {
        error = "the heightfield could not be built";
        return false;
    }
    rcFilterLowHangingWalkableObstacles(ctx, cfg.walkableClimb, *p.solid);
    rcFilterLedgeSpans(ctx, cfg.walkableHeight, cfg.walkableClimb, *p.solid);
    rcFilterWalkableLowHeightSpans(ctx, cfg.walkableHeight, *p.solid);
    if (!rcBuildCompactHeightfield(ctx, cfg.walkableHeight, cfg.walkableClimb, *p.solid,
                                   *p.compact) ||
        !rcErodeWalkableArea(ctx, cfg.walkableRadius, *p.compact) ||
        !rcBuildDistanceField(ctx, *p.compact) ||
        !rcBuildRegions(ctx, *p.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea) ||
        !rcBuildContours(ctx, *p.compact, cfg.maxSimplificationError, cfg.maxEdgeLen,
                         *p.contours) ||
        !rcBuildPolyMesh(ctx, *p.contours, cfg.maxVertsPerPoly, *p.polygons) ||
        !rcBuildPolyMeshDetail(ctx, *p.polygons, *p.compact, cfg.detailSampleDist,
                               cfg.detailSampleMaxError, *p.detail)) {
        error = "Recast could not build the polygons";
        return false;
    }
    if (p.polygons->npolys == 0) {
        error = "no walkable ground is left once obstacles and edges are kept clear";
        return false;
    }
    return true;
}

std::optional<NavTileData> MakeTileData(BuildParts& p, const rcConfig& cfg,
                                        const NavBuildSettings& s, std::string& error) {
    rcPolyMesh& pm = *p.polygons;
    for (int i = 0; i < pm.npolys; ++i)
        pm.flags[i] = pm.areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    dtNavMeshCreateParams params{};
    params.verts = pm.verts;
    params.vertCount = pm.nverts;
    params.polys = pm.polys;
    params.polyAreas = pm.areas;
    params.polyFlags = pm.flags;
    params.polyCount = pm.npolys;
    params.nvp = pm.nvp;
    params.detailMeshes = p.detail->meshes;
    params.detailVerts = p.detail->verts;
    params.detailVertsCount = p.detail->nverts;
    params.detailTris = p.detail->tris;
    params.detailTriCount = p.detail->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = kNavClimb;
    rcVcopy(params.bmin, pm.bmin);
    rcVcopy(params.bmax, pm.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "Detour could not store the polygons (too many vertices?)";
        return std::nullopt;
    }
    NavTileData tile(data, data + size);
    dtFree(data);
    return tile;
}

}  // namespace

void AppendBoxTriangles(const NavBox& box, std::vector<float>& vertices,
                        std::vector<int>& triangles) {
    for (const auto& face : kBoxFaces) {
        Vector3 quad[4] = {box[face[0]], box[face[1]], box[face[2]], box[face[3]]};
        AppendQuad(quad, vertices, triangles);
    }
}

std::string NavSettingsFault::Text() const {
    return field.empty() ? reason : "field '" + field + "': " + reason;
}

namespace {

// Every check is written to fail for NaN too: each comparison with it is false.

std::optional<NavSettingsFault> CentreFault(Vector3 c) {
    auto near = [](float v) { return std::abs(v) <= kNavMaxCentreDistance; };
    if (near(c.x) && near(c.y) && near(c.z)) return std::nullopt;
    return NavSettingsFault{"", "the object's world position (" + Number(c.x) + ", " + Number(c.y) +
                                    ", " + Number(c.z) + ") is more than " +
                                    Number(kNavMaxCentreDistance) + " m from the origin"};
}

std::optional<NavSettingsFault> RangeFault(const char* field, float value, float lo, float hi) {
    if (value >= lo && value <= hi) return std::nullopt;
    return NavSettingsFault{
        field, "must be from " + Number(lo) + " to " + Number(hi) + " m, got " + Number(value)};
}

std::optional<NavSettingsFault> GridFault(const NavBuildSettings& s) {
    float cellsX = GridCells(s.center.x, s.size.x, s.cellSize);
    float cellsZ = GridCells(s.center.z, s.size.y, s.cellSize);
    // Recast rounds the cell count to the nearest whole number.
    auto fits = [](float cells) { return cells + 0.5f >= 1 && cells + 0.5f < kNavMaxGridSide + 1; };
    if (fits(cellsX) && fits(cellsZ)) return std::nullopt;
    return NavSettingsFault{"size", Pair(s.size.x, s.size.y) + " is a grid of " +
                                        Pair(cellsX, cellsZ) + " cells of cellSize " +
                                        Number(s.cellSize) + " m; each side must be 1 to " +
                                        std::to_string(kNavMaxGridSide) + " cells"};
}

// In cells as MakeConfig counts them.
std::optional<NavSettingsFault> RadiusFault(const NavBuildSettings& s) {
    if (s.agentRadius >= 0 && s.agentRadius / s.cellSize <= kNavMaxRadiusCells) return std::nullopt;
    std::string most = Number(kNavMaxRadiusCells * s.cellSize);
    return NavSettingsFault{"agentRadius", "must be from 0 to " +
                                               std::to_string(kNavMaxRadiusCells) +
                                               " cells of cellSize " + Number(s.cellSize) + " m (" +
                                               most + " m), got " + Number(s.agentRadius)};
}

}  // namespace

std::optional<NavSettingsFault> FindNavSettingsFault(const NavBuildSettings& s) {
    if (auto fault = CentreFault(s.center)) return fault;
    if (!(s.size.x > 0 && s.size.y > 0))
        return NavSettingsFault{"size", "must be positive, got " + Pair(s.size.x, s.size.y)};
    if (auto fault = RangeFault("cellSize", s.cellSize, kNavMinCellSize, kNavMaxCellSize))
        return fault;
    if (auto fault = GridFault(s)) return fault;
    if (auto fault = RadiusFault(s)) return fault;
    return RangeFault("agentHeight", s.agentHeight, kNavMinAgentHeight, kNavMaxAgentHeight);
}

std::optional<NavTileData> BuildNavTileData(const NavBuildSettings& settings,
                                            const std::vector<NavBox>& obstacles,
                                            std::string& error) {
    if (auto fault = FindNavSettingsFault(settings)) {
        error = fault->Text();
        return std::nullopt;
    }
    rcConfig cfg = MakeConfig(settings);
    BuildParts parts;
    if (!BuildPolygons(parts, cfg, settings, obstacles, error)) return std::nullopt;
    return MakeTileData(parts, cfg, settings, error);
}

NavMeshPtr LoadNavMesh(const NavTileData& tile, std::string& error) {
    // Detour links the tile's polygons inside the data it is given: each mesh has its own copy.
    auto* data = static_cast<unsigned char*>(dtAlloc(int(tile.size()), DT_ALLOC_PERM));
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!data || !mesh) {
        dtFree(data);
        error = "out of memory for the navigation mesh";
        return nullptr;
    }
    std::copy(tile.begin(), tile.end(), data);
    if (dtStatusFailed(mesh->init(data, int(tile.size()), DT_TILE_FREE_DATA))) {
        dtFree(data);
        error = "Detour could not load the mesh";
        return nullptr;
    }
    return mesh;
}

NavMeshPtr BuildNavMesh(const NavBuildSettings& settings, const std::vector<NavBox>& obstacles,
                        std::string& error) {
    auto tile = BuildNavTileData(settings, obstacles, error);
    return tile ? LoadNavMesh(*tile, error) : nullptr;
}

std::uint64_t NavMeshKey(const NavBuildSettings& s, const std::vector<NavBox>& obstacles) {
    NavHash hash;
    hash.Add(kNavMeshFormat).Add(std::uint32_t(DT_NAVMESH_VERSION)).Add(kWalkFlag);
    hash.Add(kNavClimb).Add(kNavCellHeight);
    const RecastTuning& t = kTuning;
    hash.Add(t.slopeAngle).Add(t.maxEdgeLength).Add(t.maxSimplificationError);
    hash.Add(t.minRegionSide).Add(t.mergeRegionSide).Add(t.maxVertsPerPoly);
    hash.Add(t.detailSampleCells).Add(t.groundCells).Add(t.groundGap).Add(t.headroom);
    hash.Add(s.center.x).Add(s.center.y).Add(s.center.z).Add(s.size.x).Add(s.size.y);
    hash.Add(s.agentRadius).Add(s.agentHeight).Add(s.cellSize);
    hash.Add(std::uint64_t(obstacles.size()));
    for (const NavBox& box : obstacles)
        for (Vector3 corner : box) hash.Add(corner.x).Add(corner.y).Add(corner.z);
    return hash.value();
}

}  // namespace fg
