#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "platform/audio.h"

namespace fg {

namespace {
constexpr float kClickVolume = 0.5f;

Panel* AsModal(Widget& w) {
    auto* panel = dynamic_cast<Panel*>(&w);
    return panel && panel->modal ? panel : nullptr;
}
}  // namespace

void UiSystem::Show(Widget& w) {
    mShown.push_back(&w);
    mSorted = false;
    if (Panel* modal = AsModal(w)) mPrompts.Ask(*modal);
}

void UiSystem::Hide(Widget& w) {
    std::erase(mShown, &w);
    if (Panel* modal = AsModal(w)) mPrompts.Drop(*modal);
}

void UiSystem::ConnectDeviceDialogs(PromptQueue::DialogSource source) {
    mPrompts.ConnectDevice(std::move(source));
    mPrompts.TakeDeviceDialogs();
}

const std::vector<Widget*>& UiSystem::shown() const {
    const std::vector<Widget*>& all = sorted();
    if (!mPrompts.AnyWaiting()) return all;
    mPresented.clear();
    for (Widget* w : all)
        if (!mPrompts.Waits(*w)) mPresented.push_back(w);
    return mPresented;
}

const std::vector<Widget*>& UiSystem::sorted() const {
    if (!mSorted) {
        // Creation order of objects, then component order: children and later objects on top.
        std::stable_sort(mShown.begin(), mShown.end(), [](Widget* a, Widget* b) {
            return a->gameObject().serial() < b->gameObject().serial();
        });
        mSorted = true;
    }
    return mShown;
}

Rect PlacedRect(const Widget& w, ScreenEdges edges) {
    Rect r = w.rect;
    if (r.y <= 0 && r.y + r.height >= edges.screenHeight) {
        r.y -= edges.below;
        r.height += edges.above + edges.below;
        return r;
    }
    if (w.anchor == WidgetAnchor::Top) r.y += edges.above;
    if (w.anchor == WidgetAnchor::Bottom) r.y -= edges.below;
    return r;
}

Widget* UiSystem::WidgetAt(Vector2 point) const {
    const auto& list = shown();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->raycastTarget && PlacedRect(**it, mEdges).Contains(point)) return *it;
    return nullptr;
}

void UiSystem::DispatchClicks(const std::vector<PointerEvent>& events) {
    mPrompts.TakeDeviceDialogs();
    for (const PointerEvent& e : events) {
        if (e.button != 0) continue;
        auto* hit = dynamic_cast<Button*>(WidgetAt(e.position));
        if (e.down) {
            mPressed = hit;
        } else {
            Button* pressed = mPressed.Get();
            mPressed = nullptr;
            if (pressed && pressed == hit && pressed->interactable) {
                pressed->world().audio().Play(sounds::kClick, kClickVolume);
                pressed->onClick();
            }
        }
    }
}

void Widget::OnEnable() {
    static_cast<UiSystem&>(world().ui()).Show(*this);
}
void Widget::OnDisable() {
    static_cast<UiSystem&>(world().ui()).Hide(*this);
}

namespace {
template <class T>
TypeBuilder<T> WidgetType(std::string name, std::string doc) {
    TypeBuilder<T> b(std::move(name), std::move(doc));
    b.Field("rect", &Widget::rect, "screen rectangle: left, bottom, width, height", "px")
        .Field("raycastTarget", &Widget::raycastTarget,
               "catches the pointer: hides it from the game and receives clicks")
        .EnumField("anchor", &Widget::anchor, {"centre", "top", "bottom"},
                   "on a screen taller than 1080 x 1920: centred with the screen, or kept as far "
                   "from its real top or bottom edge as `rect` is from the 1920-pixel screen's");
    return b;
}
}  // namespace

const TypeInfo& Panel::Type() {
    static const TypeInfo type =
        WidgetType<Panel>("Panel", "A filled rectangle behind other widgets.")
            .Field("color", &Panel::color, "fill colour, RGBA 0..1")
            .Field("modal", &Panel::modal,
                   "a prompt: shown one at a time with the other prompts and the device's "
                   "dialogs, in the order they were asked; while an earlier one is unanswered it "
                   "waits, with its object's widgets and its children's neither drawn nor hit")
            .Build();
    return type;
}

const TypeInfo& Text::Type() {
    static const TypeInfo type =
        WidgetType<Text>("Text", "A line of text, centred in its rectangle.")
            .Field("text", &Text::text, "the text shown")
            .Field("fontSize", &Text::fontSize, "letter height", "px", Above(0, 2000))
            .Field("color", &Text::color, "text colour, RGBA 0..1")
            .Build();
    return type;
}

const TypeInfo& Caption::Type() {
    static const TypeInfo type =
        WidgetType<Caption>("Caption",
                            "A line of text written while the game runs, for the player only: "
                            "drawn as a Text, held by no report.")
            .Field("text", &Caption::text, "the text shown until the game writes another")
            .Field("fontSize", &Caption::fontSize, "letter height", "px", Above(0, 2000))
            .Field("color", &Caption::color, "text colour, RGBA 0..1")
            .Build();
    return type;
}

const TypeInfo& Image::Type() {
    static const TypeInfo type =
        WidgetType<Image>("Image", "A picture, or a plain colour when it has none.")
            .Field("sprite", &Image::sprite,
                   "picture file, relative to the scenes folder, or a shape the game draws "
                   "in the tint: \"@star\"")
            .Field("color", &Image::color, "tint, RGBA 0..1")
            .Build();
    return type;
}

const TypeInfo& Button::Type() {
    static const TypeInfo type =
        WidgetType<Button>("Button", "A labelled button that calls a component operation.")
            .Field("label", &Button::label, "the text on the button")
            .Field("color", &Button::color, "face colour, RGBA 0..1")
            .Field("interactable", &Button::interactable,
                   "takes clicks; when false it is drawn dimmed and a click does nothing")
            .Field("onClick", &Button::onClick,
                   "operation called on click: \"Type.operation\", or {\"target\": object, "
                   "\"call\": \"Type.operation\", \"argument\": text}; without a target, the "
                   "first such component of the scene; the argument for an operation that takes "
                   "one")
            .Build();
    return type;
}

}  // namespace fg
