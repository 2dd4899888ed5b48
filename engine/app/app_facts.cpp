#include "engine/app/app_facts.h"

namespace fg {

AppFacts::AppFacts(const Settings& settings, std::uint64_t seed, Outputs& outputs,
                   std::function<std::int64_t()> now, std::function<double()> gameTime)
    : mSettings(settings),
      mRandom(seed),
      mOutputs(outputs),
      mNow(std::move(now)),
      mGameTime(std::move(gameTime)) {}

int AppFacts::RandomRange(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Drawn by hand rather than with std::uniform_int_distribution, whose results differ
    // between standard libraries: the same seed must give the same game everywhere.
    std::uint64_t span = std::uint64_t(std::int64_t(maxExclusive) - minInclusive);
    return int(minInclusive + std::int64_t(mRandom() % span));
}

void AppFacts::OpenURL(const std::string& url) {
    mOutputs.Record(mGameTime(), "link", {{"value", url}});
    if (mOpener) mOpener(url);
}

}  // namespace fg
