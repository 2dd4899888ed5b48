// Text laid out inside a box: wrapped at spaces, and made smaller only when wrapping is not
// enough, so that no label runs past its button and no title past its card. Pure layout: the
// measure is the font's (the window host's) or an estimate (tests, a host without fonts).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fg {

// Width in screen pixels of `text` at `fontSize` screen pixels high.
using TextMeasure = std::function<float(std::string_view text, float fontSize)>;

// The distance between the baselines of two lines, in letter heights.
constexpr float kLineSpacing = 1.15f;
// The smallest a fitted text is made, as a part of the size asked for.
constexpr float kSmallestFit = 0.4f;

// Greedy word wrap at `width`: each line takes as many words as fit; a word wider than a line
// gets a line of its own (and runs past it: FitText shrinks such a text). Never empty: an empty
// text is one empty line.
std::vector<std::string> WrapText(std::string_view text, float size, float width,
                                  const TextMeasure& measure);

struct FittedText {
    float size = 0;  // letter height, screen pixels
    std::vector<std::string> lines;
    bool fits = false;  // false: even at the smallest size the text is wider or taller than the box
};

// `text` in a box of `width` x `height`: at `size` on one line when it fits; else wrapped at
// `size` when the lines fit the height; else the largest smaller size (down to kSmallestFit of
// `size`) at which the text, wrapped, fits. At the smallest size it is given as wrapped there,
// with `fits` false.
FittedText FitText(std::string_view text, float size, float width, float height,
                   const TextMeasure& measure);

// The widest line of `lines` at `size`.
float WidestLine(const std::vector<std::string>& lines, float size, const TextMeasure& measure);

}  // namespace fg
