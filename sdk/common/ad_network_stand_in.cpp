#include "sdk/common/ad_network_stand_in.h"

#include "engine/core/hand_over.h"
#include "engine/host/outputs.h"
#include "platform/log.h"

namespace fg {

AdNetworkStandIn::AdNetworkStandIn(AdNetwork network, SdkContext context,
                                   const AdSettings& settings)
    : mNetwork(network), mContext(context), mThread(std::make_unique<SdkThread>()) {
    for (std::size_t f = 0; f < kAdFormats; ++f) mBehaviour[f] = settings.of(network, AdFormat(f));
}

AdNetworkStandIn::~AdNetworkStandIn() = default;

AdBehaviour AdNetworkStandIn::behaviour(AdFormat format) const {
    std::lock_guard lock(mLock);
    return mBehaviour[std::size_t(format)];
}

std::size_t AdNetworkStandIn::loadsStarted(AdFormat format) const {
    std::lock_guard lock(mLock);
    return mLoads[std::size_t(format)];
}

void AdNetworkStandIn::SetBehaviour(AdFormat format, AdBehaviour behaviour) {
    std::lock_guard lock(mLock);
    mBehaviour[std::size_t(format)] = std::move(behaviour);
}

void AdNetworkStandIn::Raise(double delaySeconds, std::function<void()> event) {
    HandOverQueue& handOver = mContext.handOver;
    handOver.Post(handOver.time() + delaySeconds, std::move(event), mThread.get());
}

void AdNetworkStandIn::RecordShown(AdFormat format, const std::string& adUnit, const char* action) {
    std::vector<std::pair<std::string, OutputValue>> members{
        {"network", std::string(AdNetworkName(mNetwork))}, {"adUnit", adUnit}};
    if (action) members.emplace_back("action", std::string(action));
    constexpr OutputKind kOpened[kAdFormats]{OutputKind::Interstitial, OutputKind::Rewarded,
                                             OutputKind::Banner};  // by AdFormat
    mContext.outputs.Record(now(), kOpened[std::size_t(format)], std::move(members));
}

void AdNetworkStandIn::Warn(const std::string& text) {
    mContext.log.Warning(std::string(AdNetworkName(mNetwork)) + ": " + text);
}

double AdNetworkStandIn::now() const {
    return mContext.handOver.time();
}

}  // namespace fg
