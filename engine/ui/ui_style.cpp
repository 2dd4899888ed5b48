#include "engine/ui/ui_style.h"

#include <algorithm>

namespace fg {

using namespace ui_style;

FittedText FitButtonLabel(const Button& button, const TextMeasure& measure) {
    const Rect& r = button.rect;
    float size = std::min(r.height * 0.45f, kLabel);
    float width = std::max(r.width - 2 * kLabelPadX, 0.0f);
    float height = r.height * (1 - 2 * kLabelPadYPart);
    return FitText(button.label, size, width, height, measure);
}

FittedText FitTextWidget(const Text& text, const TextMeasure& measure) {
    return FitText(text.text, text.fontSize, text.rect.width, text.rect.height, measure);
}

FittedText FitTextWidget(const Caption& caption, const TextMeasure& measure) {
    return FitText(caption.text, caption.fontSize, caption.rect.width, caption.rect.height,
                   measure);
}

float AppearProgress(double age) {
    float t = float(std::clamp(age / kAppearSeconds, 0.0, 1.0));
    float left = 1 - t;
    return 1 - left * left * left;
}

}  // namespace fg
