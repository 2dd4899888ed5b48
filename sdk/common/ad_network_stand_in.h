// What the three ad network stand-ins share: the network's callback thread, the lock of its
// state, its behaviour per format (fill, latency, failure message, changeable at run time) and
// the way its events reach the game.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/host/ad_settings.h"
#include "platform/ad_events.h"
#include "sdk/common/sdk_thread.h"

namespace fg {

class HandOverQueue;
class Log;
class Outputs;

// The services of the session that the stand-ins use; they outlive the stand-ins.
struct SdkContext {
    HandOverQueue& handOver;
    Outputs& outputs;
    Log& log;
};

// A full-screen ad on the screen: what a host draws over the game.
struct ShowingAd {
    AdNetwork network;
    AdFormat format;
    std::string adUnit;  // the ad unit id, or the placement
};

class AdNetworkStandIn {
public:
    AdNetworkStandIn(AdNetwork network, SdkContext context, const AdSettings& settings);
    virtual ~AdNetworkStandIn();

    AdNetwork network() const { return mNetwork; }
    AdBehaviour behaviour(AdFormat format) const;
    void SetBehaviour(AdFormat format, AdBehaviour behaviour);
    // Loads of a format started so far (loads ignored because one is under way do not count).
    std::size_t loadsStarted(AdFormat format) const;

    // This network's full-screen ad on the screen, if any.
    virtual std::optional<ShowingAd> showing() const = 0;
    // The player closes this network's full-screen ad; false when none is showing.
    virtual bool CloseShowing() = 0;
    // The player watches it to the end (a rewarded video earns its reward, once per show);
    // false when none is showing.
    virtual bool WatchShowing() = 0;

protected:
    // Raises `event` on this network's thread at the main thread's hand-over point of the first
    // frame at or after (now + delaySeconds); see platform/ad_events.h. The thread produces the
    // event when the frame reaches it, and the frame waits for it.
    void Raise(double delaySeconds, std::function<void()> event);
    // Records that an ad of `format` is on the screen.
    void RecordShown(AdFormat format, const std::string& adUnit, const char* action = nullptr);
    void Warn(const std::string& text);
    // Under mLock: a load of `format` starts.
    void CountLoad(AdFormat format) { ++mLoads[std::size_t(format)]; }
    // The behaviour of a format, for a caller that holds mLock.
    const AdBehaviour& behaviourLocked(AdFormat format) const {
        return mBehaviour[std::size_t(format)];
    }
    double now() const;
    // The derived class's destructor calls it first, so that no job of the thread outlives the
    // state it reaches.
    void StopThread() { mThread.reset(); }

    template <class Events, class Call>
    static void Notify(const std::vector<AdSubscription<Events>>& subscriptions, Call call) {
        for (const auto& s : subscriptions)
            if (!s.owner.expired()) call(s.events);
    }

    mutable std::mutex mLock;  // guards the derived class's state and the behaviour

private:
    AdNetwork mNetwork;
    SdkContext mContext;
    std::array<AdBehaviour, kAdFormats> mBehaviour;
    std::array<std::size_t, kAdFormats> mLoads{};
    std::unique_ptr<SdkThread> mThread;
};

}  // namespace fg
