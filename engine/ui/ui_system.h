// The shown widgets, their stacking order, hit-testing and button clicks. Headless and window
// hosts share it; the window host only draws what it lists.
#pragma once

#include <vector>

#include "engine/input/input_system.h"
#include "platform/ui.h"

namespace fg {

class UiSystem final : public Ui {
public:
    void Show(Widget& w);
    void Hide(Widget& w);
    Widget* WidgetAt(Vector2 point) const override;
    // After input is polled: a press and the following release of button 0 on the same button
    // click it; its action runs now, in the order of the releases.
    void DispatchClicks(const std::vector<PointerEvent>& events);
    // Shown widgets, bottom first.
    const std::vector<Widget*>& shown() const;

private:
    mutable std::vector<Widget*> mShown;
    mutable bool mSorted = true;
    Handle<Button> mPressed;
};

}  // namespace fg
