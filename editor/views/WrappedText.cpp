// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/views/WrappedText.h"

#include "editor/kit/CDrawContext.h"
#include "editor/kit/CFontDesc.h"

#include <algorithm>
#include <string_view>

namespace
{
// Added to the font size when draw steps from one baseline to the next.
constexpr Kit::CCoord kLineGap = 6;

// Wraps the caller's copy of the text in place. lineStart is the index where the current line
// begins, and breakCandidate is the index just after the last space seen. A break goes in at
// breakCandidate, so the space stays at the end of the line above.
struct WrapState
{
    std::string& text;
    const Kit::CFontDesc& font;
    Kit::CCoord width;
    size_t lineStart = 0;
    size_t breakCandidate = 0;

    // A line that runs to end (exclusive) and is too wide breaks at the candidate.
    bool breakIfTooWide(size_t end)
    {
        // The width is measured up to `end`, which is a space or the end of the text, so a
        // trailing space never counts. A width equal to the limit is already too wide. When
        // breakCandidate still equals lineStart (the first word of a line), the '\n' goes in at
        // the line's own start, giving that word a line to itself.
        const std::string_view line = std::string_view(text).substr(lineStart, end - lineStart);
        if (font.getStringWidth(line) < width)
            return false;
        text.insert(breakCandidate, 1, '\n');
        lineStart = breakCandidate + 1;
        return true;
    }

    // Finds the last '\n' at or before `end`. A newline that breakIfTooWide inserted always lies
    // before the current breakCandidate, so only a break from the input can move lineStart here.
    void restartAfterLineBreak(size_t end)
    {
        const size_t lineBreak = text.rfind('\n', end);
        if (lineBreak != std::string::npos && lineBreak >= breakCandidate)
        {
            lineStart = lineBreak + 1;
            breakCandidate = lineStart;
        }
    }
};
} // namespace

std::string WrappedText::wrap(const std::string& text, const Kit::CFontDesc& font,
                              Kit::CCoord width, bool keepLineBreaks)
{
    std::string wrapped = text;
    // WrapState holds references, so every insert it makes lands in `wrapped`.
    WrapState state{wrapped, font, width};
    for (size_t space = wrapped.find(' '); space != std::string::npos;
         space = wrapped.find(' ', space + 1))
    {
        if (keepLineBreaks)
            state.restartAfterLineBreak(space);
        if (state.breakIfTooWide(space))
            ++space; // the inserted break moved this space one place on
        // The next break may go in just after this space.
        state.breakCandidate = space + 1;
    }
    if (keepLineBreaks)
        state.restartAfterLineBreak(wrapped.size());
    // The last word has no space after it, so it is checked against the end of the text.
    state.breakIfTooWide(wrapped.size());
    return wrapped;
}

void WrappedText::draw(Kit::CDrawContext& context, const std::string& wrapped,
                       const Kit::CRect& rect, Kit::CCoord fontSize, bool verticalCenter)
{
    const auto breaks = std::count(wrapped.begin(), wrapped.end(), '\n');
    // breaks is one less than the number of lines. For example, with a height of 100, 2 breaks and
    // a fontSize of 12, the first baseline is top + 38.
    Kit::CCoord baseline = verticalCenter ? rect.top + (rect.getHeight() - breaks * fontSize) / 2
                                          : rect.top + fontSize;
    size_t start = 0;
    // Using <= visits the segment after a trailing '\n' too. Once start is past the last '\n',
    // find gives npos and min clamps it to the size.
    while (start <= wrapped.size())
    {
        const size_t end = std::min(wrapped.find('\n', start), wrapped.size());
        const std::string_view line = std::string_view(wrapped).substr(start, end - start);
        // An empty line draws nothing but still takes up a line of space.
        if (!line.empty())
            context.drawString(line, Kit::CPoint(rect.left, baseline));
        baseline += fontSize + kLineGap;
        start = end + 1;
    }
}
