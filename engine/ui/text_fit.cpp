#include "engine/ui/text_fit.h"

#include <algorithm>

namespace fg {

namespace {
// Each step down makes the letters this much smaller: fine enough that a label keeps nearly all
// the size its button has room for.
constexpr float kShrinkStep = 0.96f;

bool Fits(const std::vector<std::string>& lines, float size, float width, float height,
          const TextMeasure& measure) {
    return WidestLine(lines, size, measure) <= width &&
           float(lines.size()) * size * kLineSpacing <= height;
}
}  // namespace

std::vector<std::string> WrapText(std::string_view text, float size, float width,
                                  const TextMeasure& measure) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = std::min(text.find(' ', at), text.size());
        std::string_view word = text.substr(at, end - at);
        std::string longer = line.empty() ? std::string(word) : line + ' ' + std::string(word);
        if (!line.empty() && measure(longer, size) > width) {
            lines.push_back(line);
            line = std::string(word);
        } else {
            line = std::move(longer);
        }
        at = end + 1;
    }
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

float WidestLine(const std::vector<std::string>& lines, float size, const TextMeasure& measure) {
    float widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, measure(line, size));
    return widest;
}

FittedText FitText(std::string_view text, float size, float width, float height,
                   const TextMeasure& measure) {
    FittedText out{size, {std::string(text)}, true};
    if (Fits(out.lines, size, width, height, measure)) return out;
    float smallest = size * kSmallestFit;
    for (float s = size; s >= smallest; s *= kShrinkStep) {
        out.size = s;
        out.lines = WrapText(text, s, width, measure);
        if (Fits(out.lines, s, width, height, measure)) return out;
    }
    out.size = smallest;
    out.lines = WrapText(text, smallest, width, measure);
    out.fits = Fits(out.lines, smallest, width, height, measure);
    return out;
}

}  // namespace fg
