// The phone's own screen over the game in the window: keeps what the ad networks and Android
// show (engine/window/device_screen.h), runs the rewarded videos' countdowns and the toasts'
// rise, and takes the pointer while a full-screen ad or a dialog shows. Pure logic; main thread.
//
// Each frame the play host calls, in this order:
//
//   Route(input)       before the game's frame: the input of a modal screen goes to its buttons
//   Show(shown, dt)    after it, with what the SDKs show now and the real seconds since the
//                      last call; then it paints items()
//
// A button is pressed as on a phone: pointer button 0 goes down and comes up on the same one.
// While an ad or a dialog shows the game gets an empty frame (no pointer, touch or key).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/window/device_screen.h"

namespace fg {

// What the player or an ad asks of the device's SDKs.
struct DeviceCommand {
    enum Kind { CloseAd, WatchAd, AnswerYes, AnswerNo };
    Kind kind = CloseAd;
    AdNetwork network = AdNetwork::AdMob;  // the ad's, for CloseAd and WatchAd
    friend bool operator==(const DeviceCommand&, const DeviceCommand&) = default;
};

class DeviceOverlay {
public:
    // How long a rewarded video plays before it has been watched to the end.
    static constexpr double kRewardSeconds = 5;

    explicit DeviceOverlay(TextMeasure measure = EstimatedTextWidth)
        : mMeasure(std::move(measure)) {}

    // `shown` as the SDKs report it; the ad's countdown and the toast's age are the overlay's
    // own and are set here. Gives WatchAd once per show, the frame a rewarded video's countdown
    // ends.
    std::vector<DeviceCommand> Show(DeviceScreen shown, double seconds);
    // Takes the frame's input while something modal shows, and gives the buttons it pressed.
    std::vector<DeviceCommand> Route(InputFrame& input);

    const DeviceScreen& screen() const { return mScreen; }
    const std::vector<DeviceItem>& items() const { return mItems; }
    void SetScreenSize(float width, float height) { mWidth = width, mHeight = height; }

private:
    void Countdown(ShownFullScreenAd& ad, double seconds, std::vector<DeviceCommand>& out);
    void Age(ShownToast& toast, double seconds);
    std::optional<DeviceCommand> Command(DeviceAction action) const;

    TextMeasure mMeasure;
    float mWidth = 1080, mHeight = 1920;
    DeviceScreen mScreen;
    std::vector<DeviceItem> mItems;
    std::optional<ShownFullScreenAd> mAd;        // the last ad shown, with its countdown
    bool mWatched = false;                       // its WatchAd was given
    std::optional<ShownToast> mToast;            // the last toast shown, with its age
    DeviceAction mPressed = DeviceAction::None;  // under pointer button 0 since it went down
};

}  // namespace fg
