// Fitting a label's text to its box: kept on its lines if it fits there at no less than four
// fifths of the size asked for; otherwise broken between words into lines no wider than the box,
// at the largest size from the one asked for down to a floor at which the lines fit the box's
// height. A word is never broken inside; newlines in the text always break.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace rh {

struct TextMetrics {
    std::function<int(std::string_view text, int size)> width;  // pixels of one line
    std::function<int(int size)> lineHeight;                    // pixels from line to line
};

struct FittedText {
    int size = 0;
    std::string lines;  // the text with its line breaks
    int lineCount = 0;
    bool fits = false;  // false: even the floor size overflows (set at the floor, broken anyway)
};

// The largest size from `size` down to `minSize` at which the text, broken at its newlines only,
// fits the box (boxHeight 0: any height); minSize when none does.
int sizeOnLines(std::string_view text, int size, int minSize, int boxWidth, int boxHeight,
                const TextMetrics& metrics);

// boxWidth 0 leaves lines unbroken but for newlines; boxHeight 0 sets no height limit.
FittedText fitText(std::string_view text, int size, int minSize, int boxWidth, int boxHeight,
                   const TextMetrics& metrics);

}  // namespace rh
