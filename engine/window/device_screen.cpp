#include "engine/window/device_screen.h"

#include <algorithm>
#include <cmath>

namespace fg {

namespace {

constexpr float kDp = kScreenPixelsPerDp;

// The network's predefined large banner.
constexpr float kBannerW = 320 * kDp, kBannerH = 100 * kDp;
constexpr float kCloseSide = 48 * kDp, kCloseMargin = 12 * kDp;
constexpr float kToastText = 14 * kDp, kToastPadX = 16 * kDp, kToastPadY = 12 * kDp;
constexpr float kToastBottom = 64 * kDp, kToastRise = 24 * kDp, kToastMargin = 16 * kDp;
constexpr double kToastRiseSeconds = 0.25;
constexpr float kDialogMargin = 24 * kDp, kDialogPad = 24 * kDp;
constexpr float kDialogTitle = 20 * kDp, kDialogMessage = 16 * kDp, kDialogLine = 24 * kDp;
constexpr float kDialogButtonH = 36 * kDp, kDialogButtonMinW = 64 * kDp, kDialogButtonPad = 8 * kDp;

constexpr float kNoticeMargin = 8 * kDp, kNoticePad = 12 * kDp, kNoticeH = 84 * kDp;
constexpr float kNoticeSmall = 12 * kDp, kNoticeTitle = 15 * kDp, kNoticeBody = 14 * kDp;

constexpr Color kBannerFace{0.98f, 0.98f, 0.98f, 1}, kBannerEdge{0.55f, 0.55f, 0.55f, 1};
constexpr Color kAdFace{0.10f, 0.11f, 0.16f, 1}, kBadge{0.16f, 0.56f, 0.25f, 1};
constexpr Color kInk{0.13f, 0.13f, 0.13f, 1}, kGreyInk{0.4f, 0.4f, 0.4f, 1};
constexpr Color kWhite{1, 1, 1, 1}, kPaleInk{0.75f, 0.78f, 0.85f, 1};
constexpr Color kToastFace{0.2f, 0.2f, 0.2f, 0.92f}, kScrim{0, 0, 0, 0.5f};
constexpr Color kAccent{0.0f, 0.53f, 0.48f, 1};

std::string FormatTitle(AdFormat format) {
    return format == AdFormat::Rewarded ? "Rewarded video" : "Interstitial";
}

DeviceItem Label(DeviceLayer layer, Rect r, std::string text, float size, Color ink) {
    DeviceItem item;
    item.layer = layer;
    item.rect = r;
    item.text = std::move(text);
    item.fontSize = size;
    item.textColor = ink;
    return item;
}

DeviceItem Fill(DeviceLayer layer, Rect r, Color face, float radius = 0) {
    DeviceItem item;
    item.layer = layer;
    item.rect = r;
    item.fill = face;
    item.radius = radius;
    return item;
}

// The green "Test Ad" tag of a test ad, its top-left corner at (x, top).
DeviceItem TestAdBadge(DeviceLayer layer, float x, float top, float height) {
    DeviceItem badge =
        Label(layer, {x, top - height, height * 2.6f, height}, "Test Ad", height * 0.6f, kWhite);
    badge.fill = kBadge;
    badge.radius = height * 0.2f;
    return badge;
}

void AddBanner(std::vector<DeviceItem>& out, const ShownBanner& banner, float screenW) {
    Rect r{(screenW - kBannerW) / 2, 0, kBannerW, kBannerH};
    constexpr float edge = 1 * kDp;
    out.push_back(Fill(DeviceLayer::Banner, r, kBannerEdge));
    out.push_back(Fill(DeviceLayer::Banner,
                       {r.x + edge, r.y + edge, r.width - 2 * edge, r.height - 2 * edge},
                       kBannerFace));
    float top = r.y + r.height - 8 * kDp;
    out.push_back(TestAdBadge(DeviceLayer::Banner, r.x + 8 * kDp, top, 20 * kDp));
    std::string network(AdNetworkName(banner.network));
    out.push_back(Label(DeviceLayer::Banner, {r.x, r.y + 42 * kDp, r.width, 28 * kDp},
                        network + " test banner", 20 * kDp, kInk));
    out.push_back(Label(DeviceLayer::Banner, {r.x, r.y + 12 * kDp, r.width, 24 * kDp},
                        banner.adUnit, 14 * kDp, kGreyInk));
}

std::string CountdownText(double secondsToReward) {
    if (secondsToReward <= 0) return "Reward earned";
    return "Reward in " + std::to_string(int(std::ceil(secondsToReward))) + " s";
}

void AddFullScreenAd(std::vector<DeviceItem>& out, const ShownFullScreenAd& ad, float w, float h) {
    constexpr DeviceLayer layer = DeviceLayer::Ad;
    out.push_back(Fill(layer, {0, 0, w, h}, kAdFace));
    out.push_back(TestAdBadge(layer, kCloseMargin, h - kCloseMargin, 32 * kDp));
    float mid = h / 2;
    out.push_back(Label(layer, {0, mid + 40 * kDp, w, 48 * kDp},
                        std::string(AdNetworkName(ad.network)), 40 * kDp, kWhite));
    out.push_back(
        Label(layer, {0, mid, w, 32 * kDp}, "Test " + FormatTitle(ad.format), 24 * kDp, kPaleInk));
    out.push_back(Label(layer, {0, mid - 40 * kDp, w, 24 * kDp}, ad.adUnit, 16 * kDp, kPaleInk));
    if (ad.format == AdFormat::Rewarded)
        out.push_back(Label(layer, {0, h - kCloseMargin - kCloseSide - 56 * kDp, w, 32 * kDp},
                            CountdownText(ad.secondsToReward), 24 * kDp, kWhite));
    DeviceItem close = Label(
        layer,
        {w - kCloseMargin - kCloseSide, h - kCloseMargin - kCloseSide, kCloseSide, kCloseSide}, "X",
        24 * kDp, kInk);
    close.fill = kWhite;
    close.radius = kCloseSide / 2;
    close.action = DeviceAction::CloseAd;
    out.push_back(close);
}

// `floor`: the top of what the toast must not cover (the banners), 0 when nothing shows there.
void AddToast(std::vector<DeviceItem>& out, const ShownToast& toast, float w, float floor,
              const TextMeasure& measure) {
    float width = std::min(measure(toast.text, kToastText) + 2 * kToastPadX, w - 2 * kToastMargin);
    float rise = float(std::clamp(toast.age / kToastRiseSeconds, 0.0, 1.0));
    float bottom = std::max(kToastBottom, floor > 0 ? floor + kToastMargin : 0.0f);
    Rect r{(w - width) / 2, bottom - kToastRise * (1 - rise), width, kToastText + 2 * kToastPadY};
    DeviceItem item = Label(DeviceLayer::Toast, r, toast.text, kToastText, kWhite);
    item.fill = kToastFace;
    item.fill.a *= rise;
    item.textColor.a = rise;
    item.radius = r.height / 2;
    out.push_back(item);
}

void AddNotification(std::vector<DeviceItem>& out, const ShownNotificationBanner& n, float w,
                     float h) {
    constexpr DeviceLayer layer = DeviceLayer::Notification;
    Rect card{kNoticeMargin, h - kNoticeMargin - kNoticeH, w - 2 * kNoticeMargin, kNoticeH};
    out.push_back(Fill(layer, card, kWhite, 12 * kDp));
    float x = card.x + kNoticePad, textW = card.width - 2 * kNoticePad;
    float top = card.y + card.height - kNoticePad;
    auto line = [&](const std::string& text, float size, Color ink) {
        DeviceItem item = Label(layer, {x, top - size * 1.4f, textW, size * 1.4f}, text, size, ink);
        item.leftAligned = true;
        out.push_back(item);
        top -= size * 1.4f;
    };
    line(n.app, kNoticeSmall, kGreyInk);
    line(n.title, kNoticeTitle, kInk);
    line(n.body, kNoticeBody, kGreyInk);
}

DeviceItem DialogButton(const std::string& label, float right, float bottom, DeviceAction action,
                        const TextMeasure& measure) {
    float width =
        std::max(measure(label, kDialogMessage) + 2 * kDialogButtonPad, kDialogButtonMinW);
    DeviceItem b = Label(DeviceLayer::Dialog, {right - width, bottom, width, kDialogButtonH}, label,
                         kDialogMessage, kAccent);
    b.fill = {kAccent.r, kAccent.g, kAccent.b, 0.08f};
    b.radius = 4 * kDp;
    b.action = action;
    return b;
}

void AddDialog(std::vector<DeviceItem>& out, const ShownDialog& dialog, float w, float h,
               const TextMeasure& measure) {
    constexpr DeviceLayer layer = DeviceLayer::Dialog;
    constexpr float titleLine = kDialogTitle * 1.4f;
    float cardW = w - 2 * kDialogMargin, textW = cardW - 2 * kDialogPad;
    std::vector<std::string> titles = WrapText(dialog.title, kDialogTitle, textW, measure);
    std::vector<std::string> lines = WrapText(dialog.message, kDialogMessage, textW, measure);
    float buttonsH = kDialogButtonH + 2 * kDialogButtonPad;
    float cardH = kDialogPad + float(titles.size()) * titleLine + 16 * kDp +
                  float(lines.size()) * kDialogLine + kDialogPad + buttonsH;
    Rect card{kDialogMargin, (h - cardH) / 2, cardW, cardH};
    out.push_back(Fill(layer, {0, 0, w, h}, kScrim));
    out.push_back(Fill(layer, card, kWhite, 8 * kDp));
    float x = card.x + kDialogPad, top = card.y + card.height - kDialogPad;
    auto line = [&](const std::string& text, float size, float height, Color ink) {
        DeviceItem item = Label(layer, {x, top - height, textW, height}, text, size, ink);
        item.leftAligned = true;
        out.push_back(item);
        top -= height;
    };
    for (const std::string& title : titles) line(title, kDialogTitle, titleLine, kInk);
    top -= 16 * kDp;
    for (const std::string& text : lines) line(text, kDialogMessage, kDialogLine, kGreyInk);
    float right = card.x + card.width - kDialogButtonPad, bottom = card.y + kDialogButtonPad;
    DeviceItem yes = DialogButton(dialog.yes, right, bottom, DeviceAction::AnswerYes, measure);
    DeviceItem no = DialogButton(dialog.no, yes.rect.x - kDialogButtonPad, bottom,
                                 DeviceAction::AnswerNo, measure);
    out.push_back(no);
    out.push_back(yes);
}

}  // namespace

float EstimatedTextWidth(std::string_view text, float fontSize) {
    return 0.55f * fontSize * float(text.size());
}

std::vector<DeviceItem> LayoutDevice(const DeviceScreen& shown, float screenW, float screenH,
                                     const TextMeasure& measure) {
    std::vector<DeviceItem> items;
    for (const ShownBanner& banner : shown.banners) AddBanner(items, banner, screenW);
    if (shown.dialog) AddDialog(items, *shown.dialog, screenW, screenH, measure);
    if (shown.ad) AddFullScreenAd(items, *shown.ad, screenW, screenH);
    float bannerTop = shown.banners.empty() ? 0 : kBannerH;
    if (shown.toast) AddToast(items, *shown.toast, screenW, bannerTop, measure);
    if (shown.notification) AddNotification(items, *shown.notification, screenW, screenH);
    return items;
}

bool IsModal(const DeviceScreen& shown) {
    return shown.ad || shown.dialog;
}

DeviceAction ActionAt(const std::vector<DeviceItem>& items, Vector2 point) {
    auto modal = [](DeviceLayer l) { return l == DeviceLayer::Ad || l == DeviceLayer::Dialog; };
    std::optional<DeviceLayer> top;
    for (const DeviceItem& item : items)
        if (modal(item.layer)) top = item.layer;  // painting order: the last is on top
    if (!top) return DeviceAction::None;
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->layer == *top && it->action != DeviceAction::None && it->rect.Contains(point))
            return it->action;
    return DeviceAction::None;
}

}  // namespace fg
