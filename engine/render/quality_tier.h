// The drawing's quality tiers: what a frame may cost, from the full picture down to what a slow
// device can hold. The window and the page choose a tier by measured frame time (TierChooser in
// engine/render/tier_chooser.h) or pin one (--tier); every drawing path reads its knobs from
// the tier in use. Drawing only: the simulation never sees a tier.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace fg {

struct QualityTier {
    const char* name = "high";
    int shadowMapSize = 1024;   // texels a side of the sun's shadow map
    int pcfTaps = 4;            // hardware-filtered shadow lookups per pixel (1 or 4)
    float crowdDensity = 1;     // 0..1: the share of the stands' seats that hold a spectator
    float resolutionScale = 1;  // 0..1: the 3D view's pixels per window pixel, each way
    int cloudLayers = 2;        // scales of noise in the sky's clouds (1 or 2)
    int shadowEvery = 1;        // frames a shadow map serves: 2 redraws it every other frame
    int insetEvery = 1;         // frames the goal inset's picture serves (FramePasses::DrawInset)
};

// Best first; each costs less than the one above it. The window's default view is 540 x 960.
inline constexpr std::array<QualityTier, 4> kQualityTiers{{
    {"high", 1024, 4, 1.0f, 1.0f, 2, 1, 2},
    {"medium", 1024, 1, 0.6f, 1.0f, 2, 1, 2},
    {"low", 512, 1, 0.35f, 0.75f, 1, 2, 3},
    {"lowest", 512, 1, 0.15f, 0.5f, 1, 2, 3},
}};

constexpr int kBestTier = 0;
constexpr int kWorstTier = int(kQualityTiers.size()) - 1;

// The tier of that name ("high", "medium", "low", "lowest") or of that index ("0".."3").
std::optional<int> TierByName(std::string_view text);

}  // namespace fg
