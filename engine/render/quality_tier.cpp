#include "engine/render/quality_tier.h"

namespace fg {

std::optional<int> TierByName(std::string_view text) {
    for (size_t t = 0; t < kQualityTiers.size(); ++t)
        if (text == kQualityTiers[t].name || (text.size() == 1 && text[0] == char('0' + t)))
            return int(t);
    return std::nullopt;
}

}  // namespace fg
