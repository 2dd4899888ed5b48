// The shown widgets, their stacking order, hit-testing and button clicks. Headless and window
// hosts share it; the window host only draws what it lists. Modal panels and the device's
// dialogs are presented one at a time (engine/ui/prompt_queue.h): the widgets of a prompt that
// waits in line are neither listed nor hit.
#pragma once

#include <vector>

#include "engine/input/input_system.h"
#include "engine/ui/prompt_queue.h"
#include "platform/ui.h"

namespace fg {

// How far the visible screen reaches beyond the 1080 x 1920 one, above its top and below its
// bottom, in screen pixels: 0 on a screen of that shape and in headless runs.
struct ScreenEdges {
    float above = 0, below = 0;
    float screenHeight = 1920;  // the screen's own height, which the edges lie beyond
};

// Where a widget is on a screen with those edges: its rectangle, moved with its anchor's edge; a
// widget as tall as the screen (a backdrop) reaches both edges.
Rect PlacedRect(const Widget& w, ScreenEdges edges);

class UiSystem final : public Ui {
public:
    void Show(Widget& w);
    void Hide(Widget& w);
    Widget* WidgetAt(Vector2 point) const override;
    // After input is polled: a press and the following release of button 0 on the same button
    // click it; its action runs now, in the order of the releases.
    void DispatchClicks(const std::vector<PointerEvent>& events);
    // Shown widgets that do not wait in line, bottom first.
    const std::vector<Widget*>& shown() const;

    // The device's dialogs join the line of prompts (engine/ui/prompt_queue.h).
    void ConnectDeviceDialogs(PromptQueue::DialogSource source);
    // Takes in the dialogs the device put up or had answered since the last call: the engine
    // calls it before the frame's clicks and before the host draws.
    void TakeDeviceDialogs() { mPrompts.TakeDeviceDialogs(); }
    const PromptQueue& prompts() const { return mPrompts; }

    // The window host sets the screen's real edges before each frame; hits and drawing place
    // anchored widgets by them (PlacedRect).
    void SetScreenEdges(ScreenEdges edges) { mEdges = edges; }
    ScreenEdges screenEdges() const { return mEdges; }

private:
    const std::vector<Widget*>& sorted() const;

    PromptQueue mPrompts;
    ScreenEdges mEdges;
    mutable std::vector<Widget*> mShown;
    mutable std::vector<Widget*> mPresented;  // mShown without the waiting prompts' widgets
    mutable bool mSorted = true;
    Handle<Button> mPressed;
};

}  // namespace fg
