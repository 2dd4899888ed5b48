// The ad layer without a scene: the three ad network stand-ins and Android's UI thread, whose
// events reach the main thread through the hand-over queue drained once per frame
// (engine/core/hand_over.h). The host here is the frame loop alone: set the time, drain.
//
//   BM_AdEventFrameDistance  loads with random latencies (0, whole frames, anything up to 0.2 s),
//                            requested between frames and from inside handlers. "max_frames_late"
//                            is the most frames an event's handler ran after the first frame at
//                            whose game time it was due. Target: at most 1 (only an event
//                            raised during a drain waits for the next one). "early" counts
//                            handlers that ran before their due frame: must be 0.
//   BM_RewardedCycles        100,000 rewarded cycles (request, show, reward, close, reload) on
//                            AdMob, ironSource and Unity Ads at once, latency 0. Targets: at
//                            least 50,000 "cycles_per_s"; "growth_bytes_ad_layer" 0, the
//                            allocated bytes (mallinfo2) gained from cycle 1,000 to the end,
//                            less what the outputs record (one entry per show, kept for the
//                            report by design) gained over the same span.
//   BM_ToastsFromThreads     100,000 toasts posted from 8 threads while frames run: "shown"
//                            must equal "posted", with 0 "duplicates", "lost" and
//                            "out_of_order" (each thread's toasts keep its order).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/hand_over.h"
#include "engine/host/outputs.h"
#include "platform/log.h"
#include "platform/world.h"
#include "sdk/sdk_stand_ins.h"

namespace {

constexpr double kFrame = 1.0 / 60;  // s of game time per frame

class CountingLog final : public fg::Log {
public:
    void Write(fg::LogLevel, std::string_view) override { ++lines; }
    std::atomic<long> lines = 0;
};

// What a session holds for the SDKs, and the frame loop's part in the hand-over.
class Device {
public:
    Device() : sdks(ZeroLatency(), {handOver, outputs, log}) {}
    ~Device() { handOver.Close(); }

    // Frame `frame` at game time frame * kFrame: the time is set first, the drain comes later.
    void Frame() {
        ++frame;
        handOver.SetTime(double(frame) * kFrame);
        handOver.Drain(double(frame) * kFrame);
    }

    fg::HandOverQueue handOver;
    fg::Outputs outputs;
    CountingLog log;
    fg::SdkStandIns sdks;
    long frame = 0;  // written by the main thread only, read by handlers while it waits

private:
    static fg::Settings ZeroLatency() {
        fg::Settings settings;
        for (auto& network : settings.ads.behaviour)
            for (fg::AdBehaviour& format : network) format.latency = 0;
        return settings;
    }
};

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Heap in use, large (mmapped) blocks included.
std::size_t AllocatedBytes() {
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// --- Frame distance ------------------------------------------------------------------------------

struct Probe {
    long dueFrame;
    long ranFrame = -1;
};

class FrameDistance {
public:
    explicit FrameDistance(long events) : mEvents(events) { mProbes.reserve(std::size_t(events)); }

    void Run() {
        std::uniform_int_distribution<int> between(0, 3);
        while (long(mProbes.size()) < mEvents) {
            for (int i = between(mRandom); i > 0; --i) Load(mDevice.frame + 1);
            mDevice.Frame();
        }
        while (mRan < long(mProbes.size())) mDevice.Frame();
    }

    long maxLate() const {
        long late = 0;
        for (const Probe& p : mProbes) late = std::max(late, p.ranFrame - p.dueFrame);
        return late;
    }
    long early() const {
        long n = 0;
        for (const Probe& p : mProbes) n += p.ranFrame < p.dueFrame;
        return n;
    }
    long events() const { return long(mProbes.size()); }

private:
    double Latency() {
        std::uniform_int_distribution<int> kind(0, 2);
        switch (kind(mRandom)) {
            case 0:
                return 0;
            case 1:
                return std::uniform_int_distribution<int>(1, 12)(mRandom) * kFrame;
            default:
                return std::uniform_real_distribution<double>(0, 0.2)(mRandom);
        }
    }

    // A load asked for now; `firstFrame` is the first frame whose drain has not begun.
    void Load(long firstFrame) {
        if (long(mProbes.size()) >= mEvents) return;
        double latency = Latency();
        double due = mDevice.handOver.time() + latency;
        long dueFrame = firstFrame;
        while (double(dueFrame) * kFrame + fg::kTimeSlack < due) ++dueFrame;
        std::size_t probe = mProbes.size();
        mProbes.push_back({dueFrame});

        mDevice.sdks.SetLatency(fg::AdNetwork::AdMob, fg::AdFormat::Interstitial, latency);
        fg::AdMobInterstitial& ad =
            mDevice.sdks.sdks().admob->CreateInterstitial("unit-" + std::to_string(probe));
        fg::AdMobInterstitialEvents events;
        events.loaded = [this, probe] { Ran(probe); };
        ad.Subscribe(std::move(events), mOwner);
        ad.LoadAd({});
    }

    // On the network's thread, while the main thread waits in its drain.
    void Ran(std::size_t probe) {
        mProbes[probe].ranFrame = mDevice.frame;
        ++mRan;
        // Half the handlers ask for another load: its first chance is this very frame.
        if (std::uniform_int_distribution<int>(0, 1)(mRandom)) Load(mDevice.frame);
    }

    const long mEvents;
    Device mDevice;
    std::mt19937 mRandom{7};
    std::vector<Probe> mProbes;
    long mRan = 0;
    std::shared_ptr<const char> mOwnerToken = std::make_shared<const char>();
    fg::LifeWatch mOwner = mOwnerToken;
};

void BM_AdEventFrameDistance(benchmark::State& state) {
    long maxLate = 0, early = 0, events = 0;
    for (auto _ : state) {
        FrameDistance run(state.range(0));
        run.Run();
        maxLate = std::max(maxLate, run.maxLate());
        early += run.early();
        events += run.events();
    }
    state.counters["events"] = double(events);
    state.counters["max_frames_late"] = double(maxLate);
    state.counters["early"] = double(early);
}
BENCHMARK(BM_AdEventFrameDistance)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

// --- Rewarded cycles -----------------------------------------------------------------------------

// The three networks' rewarded videos, each shown as soon as it is ready, watched and closed in
// the next pause between frames; AdMob reloads from its closed handler, the other two reload by
// themselves.
class RewardedCycles {
public:
    RewardedCycles() {
        fg::AdMobRewardedVideo& admob = mDevice.sdks.sdks().admob->RewardedVideo();
        fg::AdMobRewardedVideoEvents admobEvents;
        admobEvents.rewarded = [this](const fg::AdMobReward&) { ++mRewards; };
        admobEvents.closed = [&admob] { admob.LoadAd({}, "admob-rewarded"); };
        admob.Subscribe(std::move(admobEvents), mOwner);
        fg::IronSourceRewardedVideoEvents ironEvents;
        ironEvents.rewarded = [this](const fg::IronSourcePlacement&) { ++mRewards; };
        mDevice.sdks.sdks().ironSource->SubscribeRewardedVideo(std::move(ironEvents), mOwner);
        admob.LoadAd({}, "admob-rewarded");
        mDevice.sdks.sdks().ironSource->Init("iron-key");
        mDevice.sdks.sdks().unityAds->Initialize("unity-game", false);
    }

    // Runs until `cycles` rewards in all were paid.
    void RunUntil(long cycles) {
        while (mRewards < cycles) {
            Host();
            mDevice.Frame();
        }
    }

    long rewards() const { return mRewards; }
    const fg::Outputs& outputs() const { return mDevice.outputs; }

private:
    void Host() {
        fg::SdkStandIns& sdks = mDevice.sdks;
        for (fg::AdNetwork n :
             {fg::AdNetwork::AdMob, fg::AdNetwork::IronSource, fg::AdNetwork::UnityAds}) {
            if (sdks.WatchAd(n)) sdks.CloseAd(n);
        }
        const fg::Sdks& api = sdks.sdks();
        if (api.admob->RewardedVideo().IsLoaded()) api.admob->RewardedVideo().Show();
        if (api.ironSource->IsRewardedVideoAvailable()) api.ironSource->ShowRewardedVideo();
        if (api.unityAds->IsReady("rewardedVideo"))
            api.unityAds->Show("rewardedVideo", [this](fg::UnityShowResult r) {
                mRewards += r == fg::UnityShowResult::Finished;
            });
    }

    Device mDevice;
    long mRewards = 0;  // the networks' threads add to it while the main thread waits
    std::shared_ptr<const char> mOwnerToken = std::make_shared<const char>();
    fg::LifeWatch mOwner = mOwnerToken;
};

// The allocated bytes that the outputs record gains from its first `from` entries to its
// first `to`: the same entries recorded again, copied as they were made, into a record of its own.
std::ptrdiff_t OutputsGrowth(const std::vector<fg::Output>& all, std::size_t from, std::size_t to) {
    fg::Outputs replay;
    for (std::size_t i = 0; i < from; ++i)
        replay.Record(all[i].time, *fg::ParseOutputKind(all[i].kind), all[i].members);
    std::size_t before = AllocatedBytes();
    for (std::size_t i = from; i < to; ++i)
        replay.Record(all[i].time, *fg::ParseOutputKind(all[i].kind), all[i].members);
    return std::ptrdiff_t(AllocatedBytes()) - std::ptrdiff_t(before);
}

void BM_RewardedCycles(benchmark::State& state) {
    constexpr long kCycles = 100000, kWarmup = 1000;
    double seconds = 0;
    std::ptrdiff_t growth = 0, outputsGrowth = 0;
    long cycles = 0;
    for (auto _ : state) {
        RewardedCycles run;
        auto start = std::chrono::steady_clock::now();
        run.RunUntil(kWarmup);
        std::size_t before = AllocatedBytes();
        std::size_t outputsBefore = run.outputs().all().size();
        run.RunUntil(kCycles);
        std::size_t after = AllocatedBytes();
        seconds = Seconds(start);
        cycles = run.rewards();
        std::vector<fg::Output> all = run.outputs().all();
        growth = std::ptrdiff_t(after) - std::ptrdiff_t(before);
        outputsGrowth = OutputsGrowth(all, outputsBefore, all.size());
    }
    state.counters["cycles"] = double(cycles);
    state.counters["cycles_per_s"] = double(cycles) / seconds;
    state.counters["growth_bytes"] = double(growth);
    state.counters["growth_bytes_outputs"] = double(outputsGrowth);
    state.counters["growth_bytes_ad_layer"] = double(growth - outputsGrowth);
}
BENCHMARK(BM_RewardedCycles)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- Toasts --------------------------------------------------------------------------------------

void BM_ToastsFromThreads(benchmark::State& state) {
    constexpr int kThreads = 8, kEach = 12500;
    long shown = 0, duplicates = 0, lost = 0, outOfOrder = 0;
    double seconds = 0;
    for (auto _ : state) {
        Device device;
        fg::Android& android = *device.sdks.sdks().android;
        std::atomic<int> running = kThreads;
        auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&android, &running, t] {
                fg::AndroidActivity& activity = android.currentActivity();
                for (int i = 0; i < kEach; ++i)
                    activity.runOnUiThread([&android, &activity, t, i] {
                        android
                            .makeText(activity.getApplicationContext(),
                                      std::to_string(t) + ":" + std::to_string(i),
                                      android.toastLengthShort())
                            ->show();
                    });
                --running;
            });
        while (running > 0 || device.handOver.pending() > 0) device.Frame();
        seconds = Seconds(start);
        for (auto& t : threads) t.join();

        std::set<std::string> seen;
        std::vector<int> next(kThreads, 0);
        shown = duplicates = outOfOrder = 0;
        for (const fg::Output& o : device.outputs.all()) {
            if (o.kind != "toast") continue;
            ++shown;
            const std::string& text = std::get<std::string>(o.members.at(0).second);
            if (!seen.insert(text).second) ++duplicates;
            std::size_t colon = text.find(':');
            int thread = std::stoi(text.substr(0, colon));
            int index = std::stoi(text.substr(colon + 1));
            if (index != next[std::size_t(thread)]) ++outOfOrder;
            next[std::size_t(thread)] = index + 1;
        }
        lost = long(kThreads) * kEach - long(seen.size());
    }
    state.counters["posted"] = double(kThreads * kEach);
    state.counters["shown"] = double(shown);
    state.counters["duplicates"] = double(duplicates);
    state.counters["lost"] = double(lost);
    state.counters["out_of_order"] = double(outOfOrder);
    state.counters["toasts_per_s"] = double(shown) / seconds;
}
BENCHMARK(BM_ToastsFromThreads)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
