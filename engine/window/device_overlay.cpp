/*
 * Show takes a fresh report of the device's screen each frame and fills in the times that the
 * overlay keeps itself, by comparing the report with the ad and toast of the frame before. It then
 * lays out the items, which the next Route uses to turn presses into commands.
 */
#include "engine/window/device_overlay.h"

namespace fg {

namespace {

// Leaves out secondsToReward, which changes while the same ad runs.
bool SameAd(const ShownFullScreenAd& a, const ShownFullScreenAd& b) {
    return a.network == b.network && a.format == b.format && a.adUnit == b.adUnit;
}

}  // namespace

std::vector<DeviceCommand> DeviceOverlay::Show(DeviceScreen shown, double seconds) {
    std::vector<DeviceCommand> out;
    if (shown.ad)
        Countdown(*shown.ad, seconds, out);
    else
        mAd.reset();
    if (shown.toast)
        Age(*shown.toast, seconds);
    else
        mToast.reset();
    // Must come before the move below, which empties `shown`. Forgetting the press keeps it from
    // carrying over to a later modal screen.
    if (!IsModal(shown)) mPressed = DeviceAction::None;
    mScreen = std::move(shown);
    mItems = LayoutDevice(mScreen, mWidth, mHeight, mMeasure);
    return out;
}

// A new ad starts its countdown at its first frame on the screen; the same ad counts on.
void DeviceOverlay::Countdown(ShownFullScreenAd& ad, double seconds,
                              std::vector<DeviceCommand>& out) {
    // The first frame's seconds aren't counted. With frames of 2 s a rewarded ad shows 5, 3, 1 and
    // 0, and WatchAd is given at the 0; mWatched stops it from repeating.
    if (!mAd || !SameAd(*mAd, ad)) {
        mAd = ad;
        mAd->secondsToReward = ad.format == AdFormat::Rewarded ? kRewardSeconds : 0;
        mWatched = false;
    } else {
        mAd->secondsToReward = std::max(0.0, mAd->secondsToReward - seconds);
    }
    if (ad.format == AdFormat::Rewarded && mAd->secondsToReward <= 0 && !mWatched) {
        mWatched = true;
        out.push_back({DeviceCommand::WatchAd, ad.network});
    }
    ad.secondsToReward = mAd->secondsToReward;
}

void DeviceOverlay::Age(ShownToast& toast, double seconds) {
    // A toast with another text starts again at age 0.
    if (mToast && mToast->text == toast.text)
        mToast->age += seconds;
    else
        mToast = ShownToast{toast.text, 0};
    toast.age = mToast->age;
}

std::vector<DeviceCommand> DeviceOverlay::Route(InputFrame& input) {
    std::vector<DeviceCommand> out;
    if (!IsModal(mScreen)) return out;
    for (const PointerEvent& e : input.pointerEvents) {
        if (e.button != 0) continue;
        DeviceAction under = ActionAt(mItems, e.position);
        if (e.down) {
            mPressed = under;
        } else {
            // A press and release beside the buttons are both None, for which Command gives
            // nothing.
            if (under == mPressed)
                if (std::optional<DeviceCommand> c = Command(under)) out.push_back(*c);
            mPressed = DeviceAction::None;
        }
    }
    // Drops the whole frame, including events that hit no button. The early return above leaves
    // the input untouched when nothing is modal.
    input = InputFrame{};
    return out;
}

std::optional<DeviceCommand> DeviceOverlay::Command(DeviceAction action) const {
    switch (action) {
        case DeviceAction::CloseAd:
            if (mScreen.ad) return DeviceCommand{DeviceCommand::CloseAd, mScreen.ad->network};
            return std::nullopt;
        case DeviceAction::AnswerYes:
            return DeviceCommand{DeviceCommand::AnswerYes};
        case DeviceAction::AnswerNo:
            return DeviceCommand{DeviceCommand::AnswerNo};
        case DeviceAction::None:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace fg
