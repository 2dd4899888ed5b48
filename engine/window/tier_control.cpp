#include "engine/window/tier_control.h"

#include <stdexcept>

#include "engine/window/window_host.h"

namespace fg {

namespace {

TierChooser ChooserOf(std::optional<int> pinned, double budgetSeconds) {
    if (pinned) return TierChooser::Pinned(*pinned);
    TierRule rule;
    rule.budgetSeconds = budgetSeconds;
    return TierChooser(rule);
}

const char* NameOf(int tier) {
    return kQualityTiers[size_t(tier)].name;
}

}  // namespace

TierControl::TierControl(WindowHost& host, std::optional<int> pinned, double budgetSeconds)
    : mHost(host), mChooser(ChooserOf(pinned, budgetSeconds)) {
    mHost.SetTier(mChooser.tier());
}

void TierControl::Frame(double seconds) {
    ++mFrame;
    int from = mChooser.tier();
    if (!mChooser.AddFrame(seconds)) return;
    mChanges.push_back({mFrame, from, mChooser.tier()});
    mHost.SetTier(mChooser.tier());
}

std::string TierControl::Report() const {
    std::string text = std::string("quality tier ") + NameOf(mChooser.tier());
    if (mChooser.pinned()) return text + " (pinned)";
    text += " (chosen by frame time; ";
    if (mChanges.empty()) return text + "no change)";
    for (size_t i = 0; i < mChanges.size(); ++i) {
        const Change& c = mChanges[i];
        if (i > 0) text += ", ";
        text += std::string(NameOf(c.from)) + " to " + NameOf(c.to) + " at frame " +
                std::to_string(c.frame);
    }
    return text + ")";
}

std::optional<int> PinnedTierOf(const std::string& option) {
    if (option == "auto") return std::nullopt;
    if (std::optional<int> tier = TierByName(option)) return tier;
    std::string names = "auto";
    for (const QualityTier& t : kQualityTiers) names += std::string(", ") + t.name;
    throw std::invalid_argument("--tier must be one of " + names + " (or 0 to " +
                                std::to_string(kWorstTier) + "), not \"" + option + "\"");
}

}  // namespace fg
