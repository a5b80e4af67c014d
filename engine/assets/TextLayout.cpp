/*
 * Turns a string into lines that each have a text, a width and a position. layout() cuts the
 * string at newlines and hands each paragraph to LineBreaker, which decodes it to glyphs, finds
 * where lines end and appends them to the result. The box can be sized only when the lines are
 * known, and realign() needs that size to place them, so the steps must keep this order.
 */
#include "engine/assets/TextLayout.h"

#include "engine/assets/Utf8.h"

#include <algorithm>

namespace eng {

namespace {

struct Glyph {
    char32_t c;
    float advance; // kerning with the previous glyph of the paragraph included
};

std::size_t encodedLength(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// One paragraph (no "\n") in glyphs, then cut into lines of at most `limit`.
class LineBreaker {
public:
    LineBreaker(const Font& font, float limit, std::vector<TextLayout::Line>& out)
        : m_font(font)
        , m_limit(limit)
        , m_out(out)
    {
    }

    // An empty paragraph still emits one line with no text, with or without a limit, so a blank
    // line keeps its height.
    void addParagraph(std::string_view text)
    {
        m_glyphs.clear();
        m_glyphs.reserve(text.size());
        char32_t previous = 0;
        for (std::size_t offset = 0; offset < text.size();) {
            const utf8::Decoded decoded = utf8::decodeAt(text, offset);
            m_glyphs.push_back({ decoded.codepoint, m_font.getAdvance(decoded.codepoint, previous) });
            previous = decoded.codepoint;
            offset += decoded.length;
        }
        if (m_limit <= 0) {
            emit(0, m_glyphs.size());
            return;
        }
        std::size_t start = 0;
        while (true) {
            const std::size_t end = fitEnd(start);
            emit(start, trimTrailingSpaces(start, end));
            // The next line starts at a glyph that is not a space; if only spaces are left, the
            // paragraph ends without an extra empty line.
            start = end;
            while (start < m_glyphs.size() && m_glyphs[start].c == U' ')
                ++start;
            if (start >= m_glyphs.size())
                break;
        }
    }

private:
    // The end of the longest run from `start` that fits: at the last space if the
    // run must break, else between characters (always at least one).
    std::size_t fitEnd(std::size_t start) const
    {
        float width = 0;
        std::size_t lastSpace = start;
        for (std::size_t i = start; i < m_glyphs.size(); ++i) {
            const bool space = m_glyphs[i].c == U' ';
            if (space)
                lastSpace = i;
            width += m_glyphs[i].advance;
            // A space does not force a break: it may hang past the limit and is trimmed
            // afterwards. With a limit of 50 and 10 per glyph, "abc defg" reaches 60 at index 5,
            // so the line ends at the space, index 3, and "defg" goes on the next line. Without
            // such a space the cut is before glyph i; start + 1 keeps the caller's loop moving
            // when a single glyph is wider than the limit.
            if (width > m_limit && !space)
                return lastSpace > start ? lastSpace : std::max(i, start + 1);
        }
        return m_glyphs.size();
    }

    std::size_t trimTrailingSpaces(std::size_t start, std::size_t end) const
    {
        while (end > start && m_glyphs[end - 1].c == U' ')
            --end;
        return end;
    }

    void emit(std::size_t start, std::size_t end)
    {
        TextLayout::Line line;
        std::size_t bytes = 0;
        for (std::size_t i = start; i < end; ++i)
            bytes += encodedLength(m_glyphs[i].c);
        line.text.reserve(bytes);
        for (std::size_t i = start; i < end; ++i) {
            utf8::append(line.text, m_glyphs[i].c);
            // A line's first glyph carries no kerning with the line before it.
            line.width += i == start ? m_font.getAdvance(m_glyphs[i].c, 0) : m_glyphs[i].advance;
        }
        m_out.push_back(std::move(line));
    }

    const Font& m_font;
    float m_limit;
    std::vector<TextLayout::Line>& m_out;
    std::vector<Glyph> m_glyphs;
};

float alignmentFactor(TextHAlignment alignment)
{
    // Indexed by enumerator value, so the table must follow the order of TextHAlignment.
    constexpr float factors[] = { 0.0f, 0.5f, 1.0f };
    return factors[static_cast<int>(alignment)];
}

float alignmentFactor(TextVAlignment alignment)
{
    constexpr float factors[] = { 0.0f, 0.5f, 1.0f };
    return factors[static_cast<int>(alignment)];
}

} // namespace

TextLayout TextLayout::layout(const Font& font, const std::string& text, const TextLayoutOptions& options)
{
    TextLayout result;
    result.lineHeight = options.lineHeight > 0 ? options.lineHeight : font.getLineHeight();
    const float limit = options.dimensions.width > 0 ? options.dimensions.width : options.maxLineWidth;

    LineBreaker breaker(font, limit, result.lines);
    std::string_view rest(text);
    // Tests `text`, not `rest`: after a final newline `rest` is empty but must still add its empty
    // line, so "a\n" gives two lines.
    while (!text.empty()) {
        const std::size_t newline = rest.find('\n');
        breaker.addParagraph(rest.substr(0, newline));
        if (newline == std::string_view::npos)
            break;
        rest.remove_prefix(newline + 1);
    }

    float widest = 0;
    for (const Line& line : result.lines)
        widest = std::max(widest, line.width);
    const float textHeight = result.lineHeight * static_cast<float>(result.lines.size());
    result.contentSize = Size(options.dimensions.width > 0 ? options.dimensions.width : widest,
        options.dimensions.height > 0 ? options.dimensions.height : textHeight);
    result.realign(options);
    return result;
}

void TextLayout::realign(const TextLayoutOptions& options)
{
    const float textHeight = lineHeight * static_cast<float>(lines.size());
    // Negative when centred or bottom-aligned text is taller than the box. In a box 100 high, two
    // centred lines of 20 give (100 - 40) * 0.5 = 30, so they start at 30 and 50.
    const float top = (contentSize.height - textHeight) * alignmentFactor(options.vAlignment);
    const float hFactor = alignmentFactor(options.hAlignment);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Line& line = lines[i];
        line.x = (contentSize.width - line.width) * hFactor;
        line.y = top + lineHeight * static_cast<float>(i);
    }
}

} // namespace eng
