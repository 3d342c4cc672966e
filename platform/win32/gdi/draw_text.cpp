/*
 * Lays out and draws text inside a rectangle according to DrawText format flags. DrawTextA splits
 * the string into hard lines (unless DT_SINGLELINE is set), resolves '&' prefixes, optionally
 * breaks words and adds end ellipses, and measures every line through Formatter. Formatter reads
 * the DC's text metrics once and expands tabs when DT_EXPANDTABS is set. With DT_CALCRECT only the
 * measured size is written back; otherwise each line is clipped, aligned, drawn and has its
 * prefixed character underlined. The DC is saved first and restored on both paths, so the
 * alignment and clip set here do not reach the caller.
 */
#include "platform/win32/gdi/text.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/base/errors.h"
#include "platform/win32/gdi/dc.h"
#include "platform/win32/gdi/draw.h"
#include "platform/win32/gdi/objects.h"
#include "platform/win32/gdi/region.h"

namespace {

/// One line as it is shown: prefixes resolved, with the index of the underlined character.
struct Line {
    std::string text;
    int underline = -1;
    // Set by DrawTextA after any ellipsis is applied, and used for centring and right alignment.
    int width = 0;
};

class Formatter {
public:
    Formatter(HDC dc, UINT format) : m_dc(dc), m_format(format)
    {
        // Metrics are read only once, so the font and mapping must already be set on the DC. If
        // GetTextMetrics fails, the zeroed metrics give a tab width of 1 and a line height of 0.
        GetTextMetrics(dc, &m_metrics);
        // Tab stops fall every eight average character widths; an average of 7 gives stops at 56,
        // 112 and so on. The floor of 1 keeps the division in for_segments from being zero.
        m_tab = std::max<int>(1, 8 * m_metrics.tmAveCharWidth);
    }

    /// The width of shown text; with DT_EXPANDTABS a TAB moves to the next tab stop.
    int width(const std::string& text) const
    {
        int x = 0;
        // Each visit overwrites x, so the result is the last segment's start plus its extent,
        // which is the right edge of the text.
        for_segments(text, [&](const std::string& segment, int start) { x = start + extent(segment); });
        return x;
    }

    /// Draws shown text with its cell's top-left corner at (x, y).
    void draw(const std::string& text, int x, int y) const
    {
        for_segments(text, [&](const std::string& segment, int start) {
            TextOutA(m_dc, x + start, y, segment.data(), int(segment.size()));
        });
    }

    int extent(const std::string& text) const
    {
        SIZE size {};
        GetTextExtentPoint32A(m_dc, text.data(), int(text.size()), &size);
        return size.cx;
    }

    const TEXTMETRICA& metrics() const { return m_metrics; }

private:
    template <class Visit>
    void for_segments(const std::string& text, Visit visit) const
    {
        // Without DT_EXPANDTABS, a TAB is measured and drawn as an ordinary character.
        if (!(m_format & DT_EXPANDTABS)) {
            visit(text, 0);
            return;
        }
        int x = 0;
        std::size_t begin = 0;
        while (true) {
            const std::size_t tab = text.find('\t', begin);
            const std::string segment = text.substr(begin, tab == std::string::npos ? std::string::npos : tab - begin);
            visit(segment, x);
            if (tab == std::string::npos)
                return;
            x += extent(segment);
            // Moves to the next stop strictly past x, so a tab always advances. With m_tab 56, x
            // 20 becomes 56 and x 56 becomes 112.
            x = (x / m_tab + 1) * m_tab;
            begin = tab + 1;
        }
    }

    HDC m_dc;
    UINT m_format;
    TEXTMETRICA m_metrics {};
    int m_tab = 8;
};

/// Splits at "\r\n", "\n" and "\r".
std::vector<std::string> hard_lines(const std::string& text)
{
    // Starting with one empty line means empty text yields one line and a trailing break yields a
    // trailing empty line: "a\r\nb\n" gives "a", "b" and "".
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            lines.emplace_back();
        } else {
            lines.back() += text[i];
        }
    }
    return lines;
}

/// "&x" underlines x, "&&" is one "&".
Line resolve_prefixes(const std::string& text, bool prefixes)
{
    Line line;
    if (!prefixes) {
        line.text = text;
        return line;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "&File" gives "File" with underline 0, and "A&&B" gives "A&B" with no underline. A lone
        // '&' at the end is dropped, and when several characters are prefixed, the last one is
        // underlined.
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&')
                line.underline = int(line.text.size());
        } else if (text[i] == '&') {
            continue;
        }
        line.text += text[i];
    }
    return line;
}

/// Breaks a line at blanks so that each piece fits `limit`; a word wider than the limit stays
/// whole on its own line.
std::vector<Line> break_words(const Line& line, int limit, const Formatter& formatter)
{
    std::vector<Line> result;
    std::size_t start = 0;
    const std::string& text = line.text;
    while (start <= text.size()) {
        std::size_t end = start;
        std::size_t fits = std::string::npos;
        // Grows the piece one word at a time, where a word is a run of blanks followed by
        // non-blanks. The first word is always taken, even when it is too wide.
        while (true) {
            std::size_t word_end = end;
            while (word_end < text.size() && text[word_end] == ' ')
                ++word_end;
            while (word_end < text.size() && text[word_end] != ' ')
                ++word_end;
            if (fits != std::string::npos && formatter.width(text.substr(start, word_end - start)) > limit)
                break;
            fits = word_end;
            end = word_end;
            if (end >= text.size())
                break;
        }
        Line piece;
        piece.text = text.substr(start, fits - start);
        // The underline is kept only if it falls inside this piece; one that lands on a blank
        // skipped at the break is lost.
        if (line.underline >= int(start) && line.underline < int(fits))
            piece.underline = line.underline - int(start);
        result.push_back(piece);
        start = fits;
        // Blanks at a break are dropped. "ab cd" with room for only "ab" gives "ab" and then "cd".
        // Empty text gives one empty piece, so blank lines keep their height.
        while (start < text.size() && text[start] == ' ')
            ++start;
        if (start >= text.size())
            break;
    }
    return result;
}

/// Cuts the line and appends "..." so that it fits `limit`.
void end_ellipsis(Line& line, int limit, const Formatter& formatter)
{
    if (formatter.width(line.text) <= limit)
        return;
    std::string kept = line.text;
    // If even "..." alone is too wide, the loop stops at empty and the line becomes just "...".
    while (!kept.empty() && formatter.width(kept + "...") > limit)
        kept.pop_back();
    if (line.underline >= int(kept.size()))
        line.underline = -1;
    line.text = kept + "...";
}

} // namespace

int DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format)
{
    if (GetObjectType(hdc) != OBJ_DC && GetObjectType(hdc) != OBJ_MEMDC) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // A cchText of -1 means lpchText is NUL-terminated; a null pointer is accepted only with a
    // count of 0.
    if (!lprc || (!lpchText && cchText != 0) || cchText < -1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::string text = cchText == -1 ? std::string(lpchText) : std::string(lpchText, std::size_t(cchText));
    const int saved = SaveDC(hdc);
    SetTextAlign(hdc, TA_LEFT | TA_TOP);
    const Formatter formatter(hdc, format);
    const int line_height = formatter.metrics().tmHeight;
    const int limit = lprc->right - lprc->left;
    const bool single = (format & DT_SINGLELINE) != 0;

    std::vector<Line> lines;
    // With DT_SINGLELINE, the whole text, including any CR or LF, is one line and DT_WORDBREAK is
    // ignored.
    for (const std::string& hard : single ? std::vector<std::string> { text } : hard_lines(text)) {
        const Line resolved = resolve_prefixes(hard, !(format & DT_NOPREFIX));
        if ((format & DT_WORDBREAK) && !single) {
            for (Line& piece : break_words(resolved, limit, formatter))
                lines.push_back(std::move(piece));
        } else {
            lines.push_back(resolved);
        }
    }
    int widest = 0;
    for (Line& line : lines) {
        // The ellipsis cuts each piece after word breaking, and the width is measured after
        // cutting.
        if (format & DT_END_ELLIPSIS)
            end_ellipsis(line, limit, formatter);
        line.width = formatter.width(line.text);
        widest = std::max(widest, line.width);
    }

    const int height = int(lines.size()) * line_height;
    int top = lprc->top;
    // With rect top 0, bottom 30, line height 16 and DT_VCENTER, top becomes 7.
    if (single && (format & DT_VCENTER))
        top = lprc->top + (lprc->bottom - lprc->top - line_height) / 2;
    else if (single && (format & DT_BOTTOM))
        top = lprc->bottom - line_height;
    // In that example the result is 7 + 16 = 23, the text's bottom relative to the rectangle's
    // top. Otherwise the result is the total height of all lines.
    const int result = single && (format & (DT_VCENTER | DT_BOTTOM)) ? top + height - lprc->top : height;

    // Nothing is drawn and no brush is created. The rectangle keeps its left and top, and its
    // bottom ignores vertical placement.
    if (format & DT_CALCRECT) {
        RestoreDC(hdc, saved);
        lprc->right = lprc->left + widest;
        lprc->bottom = lprc->top + height;
        return result;
    }
    if (!(format & DT_NOCLIP))
        IntersectClipRect(hdc, lprc->left, lprc->top, lprc->right, lprc->bottom);
    HBRUSH underline_brush = CreateSolidBrush(GetTextColor(hdc));
    int y = top;
    for (const Line& line : lines) {
        int x = lprc->left;
        // DT_CENTER wins over DT_RIGHT. A rectangle width of 100 and a line of 40 give x = left +
        // 30.
        if (format & DT_CENTER)
            x = lprc->left + (limit - line.width) / 2;
        else if (format & DT_RIGHT)
            x = lprc->right - line.width;
        formatter.draw(line.text, x, y);
        if (line.underline >= 0) {
            const std::string before = line.text.substr(0, std::size_t(line.underline));
            // Measuring with and without the character accounts for tabs. The mark sits one pixel
            // below the baseline.
            const int from = x + formatter.width(before);
            const int to = x + formatter.width(line.text.substr(0, std::size_t(line.underline) + 1));
            const int under = y + formatter.metrics().tmAscent + 1;
            const RECT mark { from, under, to, under + 1 };
            FillRect(hdc, &mark, underline_brush);
        }
        y += line_height;
    }
    DeleteObject(underline_brush);
    RestoreDC(hdc, saved);
    return result;
}
