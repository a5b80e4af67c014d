#pragma once

#include "engine/render/StencilMask.h"

#include <SDL.h>

#include <vector>

namespace eng {

// Where a clip group's content shows through a stencil of plain shapes, as
// rectangles: within an area, the pixels the shapes cover (or, inverted, the
// ones they leave), found row by row and merged with the row above wherever a
// row's runs repeat it. A frame's darkness round two light circles is a few
// hundred rectangles, which SDL fills or copies far faster than it blends a
// mask of per-pixel alpha. Keeps its buffers between builds.
class ShownRects {
public:
    // Replaces `rects` with the shown pixels of `area` (frame pixels), in rows
    // from the top: no two overlap and together they are exactly those pixels.
    void build(const StencilMask& mask, const SDL_Rect& area, bool inverted, std::vector<SDL_Rect>& rects);
    // Replaces `out` with the pixels of `from` that none of `holes` holds, as
    // rectangles that do not overlap when those of `from` do not.
    static void subtract(const std::vector<SDL_Rect>& from, const std::vector<SDL_Rect>& holes,
        std::vector<SDL_Rect>& out);

private:
    struct Open {
        int first { 0 }, last { 0 };
        std::size_t rect { 0 };
    };
    // Joins each run to the one left last in its row where the two touch.
    void joinNeighbours(const SDL_Rect& area, std::size_t rows);
    // The covered runs of `row`, merged, into m_covered.
    void coverRow(int row);
    void addRow(int y, int first, int last, std::vector<SDL_Rect>& rects);

    std::vector<StencilMask::Run> m_runs;
    // Each row's latest run while joining (empty: first > last).
    std::vector<StencilMask::Run> m_lastInRow;
    std::vector<StencilMask::Run> m_byRow;
    std::vector<std::size_t> m_rowStart;
    std::vector<StencilMask::Run> m_covered;
    std::vector<Open> m_above;
    std::vector<Open> m_row;
    std::size_t m_aboveNext { 0 };
};

} // namespace eng
