#include "engine/render/ShownRects.h"

#include <algorithm>
#include <utility>

namespace eng {

void ShownRects::build(const StencilMask& mask, const SDL_Rect& area, bool inverted, std::vector<SDL_Rect>& rects)
{
    rects.clear();
    m_above.clear();
    if (area.w <= 0 || area.h <= 0)
        return;
    m_runs.clear();
    mask.runs(area, m_runs);
    const auto rows = static_cast<std::size_t>(area.h);
    joinNeighbours(area, rows);
    // The runs by row, keeping their order within a row (a counting sort).
    m_rowStart.assign(rows + 1, 0);
    for (const StencilMask::Run& run : m_runs)
        ++m_rowStart[static_cast<std::size_t>(run.y - area.y) + 1];
    for (std::size_t row = 0; row < rows; ++row)
        m_rowStart[row + 1] += m_rowStart[row];
    m_byRow.resize(m_runs.size());
    for (const StencilMask::Run& run : m_runs)
        m_byRow[m_rowStart[static_cast<std::size_t>(run.y - area.y)]++] = run;
    // Each start moved to the next row's; shift back.
    for (std::size_t row = rows; row > 0; --row)
        m_rowStart[row] = m_rowStart[row - 1];
    m_rowStart[0] = 0;

    const int right = area.x + area.w - 1;
    for (int y = area.y; y < area.y + area.h; ++y) {
        coverRow(y - area.y);
        m_row.clear();
        m_aboveNext = 0;
        if (!inverted) {
            for (const StencilMask::Run& run : m_covered)
                addRow(y, run.first, run.last, rects);
        } else {
            int next = area.x;
            for (const StencilMask::Run& run : m_covered) {
                if (run.first > next)
                    addRow(y, next, run.first - 1, rects);
                next = run.last + 1;
            }
            if (next <= right)
                addRow(y, next, right, rects);
        }
        std::swap(m_above, m_row);
    }
}

void ShownRects::subtract(const std::vector<SDL_Rect>& from, const std::vector<SDL_Rect>& holes,
    std::vector<SDL_Rect>& out)
{
    out.clear();
    for (const SDL_Rect& rect : from) {
        const std::size_t first = out.size();
        out.push_back(rect);
        for (const SDL_Rect& hole : holes)
            for (std::size_t i = first; i < out.size();) {
                SDL_Rect both;
                if (!SDL_IntersectRect(&out[i], &hole, &both)) {
                    ++i;
                    continue;
                }
                // The piece gives way to what is left of it round the hole: up to
                // four rectangles, none touching the hole, so looked at again in vain.
                const SDL_Rect piece = out[i];
                out[i] = out.back();
                out.pop_back();
                const int right = piece.x + piece.w, bottom = piece.y + piece.h;
                if (both.y > piece.y)
                    out.push_back({ piece.x, piece.y, piece.w, both.y - piece.y });
                if (both.y + both.h < bottom)
                    out.push_back({ piece.x, both.y + both.h, piece.w, bottom - both.y - both.h });
                if (both.x > piece.x)
                    out.push_back({ piece.x, both.y, both.x - piece.x, both.h });
                if (both.x + both.w < right)
                    out.push_back({ both.x + both.w, both.y, right - both.x - both.w, both.h });
            }
    }
}

void ShownRects::joinNeighbours(const SDL_Rect& area, std::size_t rows)
{
    // A fan's triangles come round in order, so in each row a triangle's run
    // mostly touches the run its neighbour left there: joined at once, a row
    // has a few runs to sort instead of one for each triangle crossing it.
    m_lastInRow.assign(rows, StencilMask::Run { 0, 1, 0 });
    std::size_t kept = 0;
    for (const StencilMask::Run& run : m_runs) {
        StencilMask::Run& last = m_lastInRow[static_cast<std::size_t>(run.y - area.y)];
        if (last.first <= last.last && run.first <= last.last + 1 && last.first <= run.last + 1) {
            last.first = std::min(last.first, run.first);
            last.last = std::max(last.last, run.last);
            continue;
        }
        if (last.first <= last.last)
            m_runs[kept++] = last; // never ahead of the run being read
        last = run;
    }
    m_runs.resize(kept);
    for (const StencilMask::Run& last : m_lastInRow)
        if (last.first <= last.last)
            m_runs.push_back(last);
}

void ShownRects::coverRow(int row)
{
    const auto begin = m_byRow.begin() + static_cast<std::ptrdiff_t>(m_rowStart[static_cast<std::size_t>(row)]);
    const auto end = m_byRow.begin() + static_cast<std::ptrdiff_t>(m_rowStart[static_cast<std::size_t>(row) + 1]);
    std::sort(begin, end, [](const StencilMask::Run& a, const StencilMask::Run& b) { return a.first < b.first; });
    m_covered.clear();
    for (auto it = begin; it != end; ++it) {
        // Touching runs (a fan's neighbouring triangles) join.
        if (!m_covered.empty() && it->first <= m_covered.back().last + 1)
            m_covered.back().last = std::max(m_covered.back().last, it->last);
        else
            m_covered.push_back(*it);
    }
}

void ShownRects::addRow(int y, int first, int last, std::vector<SDL_Rect>& rects)
{
    // Both rows' runs come left to right, so the one above to match, if any, is
    // the first not left of this one.
    while (m_aboveNext < m_above.size() && m_above[m_aboveNext].first < first)
        ++m_aboveNext;
    if (m_aboveNext < m_above.size() && m_above[m_aboveNext].first == first && m_above[m_aboveNext].last == last) {
        const std::size_t rect = m_above[m_aboveNext].rect;
        ++rects[rect].h;
        m_row.push_back({ first, last, rect });
        return;
    }
    rects.push_back({ first, y, last - first + 1, 1 });
    m_row.push_back({ first, last, rects.size() - 1 });
}

} // namespace eng
