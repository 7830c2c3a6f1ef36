/*
 * Both entry points walk down from the requested size until the text, measured through the
 * caller's TextMetrics, fits its box. fitText first keeps the text on its own lines, then breaks
 * the words afresh at each size; sizeOnLines measures the text exactly as it stands. Nothing is
 * kept between calls, and the floor size is the answer when nothing larger fits.
 */
#include "platform/gl/text_layout.hpp"

#include <algorithm>
#include <vector>

namespace rh {
namespace {

// Greedy breaking at `size`; false when a word alone is wider than the box.
bool breakLines(std::string_view text, int size, int boxWidth, const TextMetrics& m,
                std::string& out, int& lineCount) {
    out.clear();
    lineCount = 0;
    bool wordsFit = true;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view paragraph = text.substr(start, end - start);
        std::string line;
        auto emit = [&] {
            if (lineCount++) out += '\n';
            out += line;
            line.clear();
        };
        std::size_t w = 0;
        bool any = false;
        while (w < paragraph.size()) {
            std::size_t wordEnd = paragraph.find(' ', w);
            if (wordEnd == std::string_view::npos) wordEnd = paragraph.size();
            std::string_view word = paragraph.substr(w, wordEnd - w);
            w = wordEnd + 1;
            if (word.empty()) continue;
            // A word that is too wide only clears the flag and is still placed, so the output is
            // complete even when the caller has to settle for it at the floor size.
            if (boxWidth > 0 && m.width(word, size) > boxWidth) wordsFit = false;
            std::string candidate =
                line.empty() ? std::string(word) : line + " " + std::string(word);
            if (!line.empty() && boxWidth > 0 && m.width(candidate, size) > boxWidth) {
                emit();
                line = std::string(word);
            } else {
                line = std::move(candidate);
            }
            any = true;
        }
        // Blank lines between newlines are kept, but the empty rest after a final newline is not:
        // "a\n" gives one line and empty text gives none.
        if (any || !paragraph.empty() || end < text.size()) emit();
        start = end + 1;
    }
    return wordsFit;
}

// Every line of `lines` (newline separated) is at most boxWidth wide at `size`.
bool linesFit(std::string_view lines, int size, int boxWidth, const TextMetrics& m) {
    for (std::size_t a = 0, b; a <= lines.size(); a = b + 1) {
        b = lines.find('\n', a);
        if (b == std::string_view::npos) b = lines.size();
        if (m.width(lines.substr(a, b - a), size) > boxWidth) return false;
    }
    return true;
}

// The next size tried when stepping down from `s`.
int stepDown(int s) {
    // Steps grow with the size (96 to 92, 30 to 29), and the minimum of 1 is what makes the loops
    // below end.
    return s - std::max(1, s / 24);
}

}  // namespace

int sizeOnLines(std::string_view text, int size, int minSize, int boxWidth, int boxHeight,
                const TextMetrics& m) {
    size = std::max(1, size);
    minSize = std::max(1, std::min(minSize, size));
    const int lineCount = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    for (int s = size; s > minSize; s = stepDown(s)) {
        const bool wide = boxWidth <= 0 || linesFit(text, s, boxWidth, m);
        if (wide && (boxHeight <= 0 || lineCount * m.lineHeight(s) <= boxHeight)) return s;
    }
    // The floor is returned without being measured, so the caller cannot tell from the size alone
    // whether the text fits.
    return minSize;
}

FittedText fitText(std::string_view text, int size, int minSize, int boxWidth, int boxHeight,
                   const TextMetrics& m) {
    FittedText f;
    size = std::max(1, size);
    minSize = std::max(1, std::min(minSize, size));
    // A little smaller on one line reads better than two lines at full size.
    if (boxWidth > 0) {
        // Size 30 with a floor of 15 tries 30 down to 24 here before any line is broken at a
        // space.
        const int oneLineFloor = std::max(minSize, size * 4 / 5);
        for (int s = size; s >= oneLineFloor; s = stepDown(s)) {
            bool wordsFit = breakLines(text, s, 0, m, f.lines, f.lineCount);
            const bool fits = linesFit(f.lines, s, boxWidth, m);
            if (wordsFit && fits &&
                (boxHeight <= 0 || f.lineCount * m.lineHeight(s) <= boxHeight)) {
                f.size = s;
                f.fits = true;
                return f;
            }
        }
    }
    for (int s = size;; s = stepDown(s)) {
        // A step can jump past the floor: from 96 with a floor of 48 the sizes reach 49, then 47,
        // which is raised to 48 so that the floor itself is tried.
        s = std::max(s, minSize);
        f.size = s;
        bool wordsFit = breakLines(text, s, boxWidth, m, f.lines, f.lineCount);
        f.fits = wordsFit && (boxHeight <= 0 || f.lineCount * m.lineHeight(s) <= boxHeight);
        if (f.fits || s <= minSize) return f;
    }
}

}  // namespace rh
