// User-interface widgets on the screen: panels, texts, buttons and images, each a component with
// a screen rectangle. A widget is shown while its object is active in the hierarchy; later
// objects are drawn over earlier ones, children over their parents.
#pragma once

#include <string>

#include "platform/math.h"
#include "platform/picture.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace fg {

// Where a widget sits on a screen taller than the 1080 x 1920 one: centred with the screen (the
// default), or kept at the same distance from the screen's real top or bottom edge.
enum class WidgetAnchor { Centre, Top, Bottom };

class Widget : public Component {
public:
    Rect rect;                  // screen pixels, lower-left corner and size, y upwards
    bool raycastTarget = true;  // catches the pointer (IsPointerOverUi, button clicks)
    WidgetAnchor anchor = WidgetAnchor::Centre;

    void OnEnable() override;
    void OnDisable() override;
};

class Panel : public Widget {
public:
    static const TypeInfo& Type();
    Color color{0, 0, 0, 0.6f};
    // A prompt, presented one at a time in the order asked: while an earlier prompt or device
    // dialog is unanswered, this panel and the widgets on it are neither drawn nor hit. Only
    // presentation: the panel stays active as the game set it.
    bool modal = false;
};

class Text : public Widget {
public:
    static const TypeInfo& Type();
    Text() { raycastTarget = false; }
    std::string text;
    float fontSize = 48;  // pixels
    Color color;
};

// A line of text for the player's eyes only, written while the game runs (the level's number, the
// score in play): drawn as a Text is, but not a Text, so no record of the match holds it.
class Caption : public Widget {
public:
    static const TypeInfo& Type();
    Caption() { raycastTarget = false; }
    std::string text;
    float fontSize = 48;  // pixels
    Color color;
};

class Image : public Widget {
public:
    static const TypeInfo& Type();
    std::string sprite;  // a picture file of the scene folder, "@star" (drawn), or empty
    Color color;
    Sprite picture;  // a picture made at run time; drawn instead of `sprite` when set
};

// Runs its action when a press and the following release both land on it.
class Button : public Widget {
public:
    static const TypeInfo& Type();
    std::string label;
    Color color{0.2f, 0.45f, 0.9f, 1};
    bool interactable = true;  // false: drawn dimmed, and a click does nothing
    BoundAction onClick;       // an operation of a component, bound when the scene loads
};

class Ui {
public:
    virtual ~Ui() = default;
    // The topmost shown widget at a screen point that catches the pointer, or null.
    virtual Widget* WidgetAt(Vector2 point) const = 0;
};

}  // namespace fg
