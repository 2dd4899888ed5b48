// The look of the match screen's widgets, shared by every host that draws them: cards with
// rounded corners and a soft shadow for panels and buttons, and the letters of labels and texts
// fitted to their rectangles. Sizes are screen pixels of the 1080 x 1920 screen.
#pragma once

#include "engine/ui/text_fit.h"
#include "platform/ui.h"

namespace fg {

namespace ui_style {
// The type scale: every text of the shipped scenes is one of these sizes.
constexpr float kDisplay = 104;  // a result's headline ("GOAL!")
constexpr float kTitle = 88;     // a panel's title
constexpr float kBody = 64;      // a line on a panel (the score)
constexpr float kLabel = 60;     // a button's label, at most
constexpr float kCaption = 44;   // the line shown in play

constexpr float kPanelRadius = 40;
constexpr float kButtonRadiusPart = 0.3f;  // of the button's height
constexpr float kShadowDrop = 10;          // how far below its card the shadow falls
constexpr float kShadowSpread = 18;        // how far the shadow's soft edge reaches
// A label keeps this much of its button's width and height free on each side.
constexpr float kLabelPadX = 28, kLabelPadYPart = 0.12f;
// Widgets that appear fade in and rise this far into place over kAppearSeconds.
constexpr double kAppearSeconds = 0.25;
constexpr float kAppearRise = 36;
}  // namespace ui_style

// A button's label as drawn: at most kLabel or 45 % of the button's height, inside its padding.
FittedText FitButtonLabel(const Button& button, const TextMeasure& measure);
// A text widget's text as drawn: at its fontSize, inside its rectangle.
FittedText FitTextWidget(const Text& text, const TextMeasure& measure);
FittedText FitTextWidget(const Caption& caption, const TextMeasure& measure);
// How far a widget `age` seconds after it appeared is into its entrance: 0 just appeared, 1 in
// place (eased: it slows as it arrives).
float AppearProgress(double age);

}  // namespace fg
