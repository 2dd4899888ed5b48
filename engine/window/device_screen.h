// What the phone itself shows over the game, laid out on the game's screen: the ad networks'
// test banners and full-screen test ads, Android's toasts and the native two-button dialog.
// Pure layout, no drawing: the window host paints the items (engine/window/device_painter.h)
// and routes the pointer to their buttons (engine/window/device_overlay.h).
//
// Sizes follow Android's at 3 screen pixels per dp (and per sp), the density of a phone 1080 px
// (360 dp) wide. Layers, bottom to top, and what each is:
//
//   Banner  a 320 x 100 dp strip at the bottom centre per banner shown: "Test Ad", the network,
//           the ad unit; it takes no input
//   Dialog  a dimmed screen and a card: title and message wrapped to the card, and the buttons
//           (negative left of positive) at its lower right; modal
//   Ad      the full screen: "Test Ad", the network, the format, the ad unit, a close button at
//           the top right and, for a rewarded video, the countdown to its reward; modal, over a
//           dialog because an ad is an activity of its own
//   Toast   a rounded dark strip with white text, 64 dp above the bottom (16 dp above the
//           banners when they are taller), rising into place
//           during its first quarter second; takes no input
//   Notification  a system notification's banner: a white card 8 dp from the top, the app's
//           name, the title and the line; on top of everything, takes no input
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/host/ad_settings.h"
#include "engine/ui/text_fit.h"
#include "platform/math.h"

namespace fg {

constexpr float kScreenPixelsPerDp = 3;

struct ShownBanner {
    AdNetwork network = AdNetwork::AdMob;
    std::string adUnit;
};

struct ShownFullScreenAd {
    AdNetwork network = AdNetwork::AdMob;
    AdFormat format = AdFormat::Interstitial;
    std::string adUnit;
    double secondsToReward = 0;  // rewarded videos: left of the countdown; 0 once watched
};

struct ShownToast {
    std::string text;
    double age = 1;  // seconds since it appeared
};

struct ShownDialog {
    std::string title, message, yes, no;
};

struct ShownNotificationBanner {
    std::string app, title, body;
};

// Everything the device shows at one moment.
struct DeviceScreen {
    std::vector<ShownBanner> banners;
    std::optional<ShownFullScreenAd> ad;
    std::optional<ShownToast> toast;
    std::optional<ShownDialog> dialog;
    std::optional<ShownNotificationBanner> notification = std::nullopt;
};

enum class DeviceLayer { Banner, Dialog, Ad, Toast, Notification };

// What a press and release on an item's button does.
enum class DeviceAction { None, CloseAd, AnswerYes, AnswerNo };

// A rounded rectangle filled with `fill` (nothing when its alpha is 0) and its text centred on
// it, or left-aligned when `leftAligned`, in `textColor`, fontSize screen pixels high.
struct DeviceItem {
    DeviceLayer layer = DeviceLayer::Banner;
    Rect rect;  // screen pixels, lower-left corner, y upwards
    Color fill{0, 0, 0, 0};
    float radius = 0;  // screen pixels
    std::string text;
    float fontSize = 0;
    Color textColor{1, 1, 1, 1};
    bool leftAligned = false;
    DeviceAction action = DeviceAction::None;
};

// An average letter of a sans-serif font: for tests and a host without fonts.
float EstimatedTextWidth(std::string_view text, float fontSize);

// The items in painting order (layers bottom to top) for a screen of screenW x screenH pixels.
std::vector<DeviceItem> LayoutDevice(const DeviceScreen& shown, float screenW, float screenH,
                                     const TextMeasure& measure = EstimatedTextWidth);

// Whether something on the screen takes every touch (a full-screen ad or a dialog).
bool IsModal(const DeviceScreen& shown);

// The action of the button at a screen point on the topmost modal layer; None off its buttons,
// or when nothing modal shows.
DeviceAction ActionAt(const std::vector<DeviceItem>& items, Vector2 point);

}  // namespace fg
