/*
 * Blends textured triangles into the frame on the CPU and puts the result back with a single copy.
 * draw() first vets the whole call and unites the frame rectangles its triangles walk. It then
 * reads those pixels into m_pixels, has blendTriangle() blend each triangle over them in order,
 * and uploads them through the streaming texture m_upload. A false return comes before anything
 * reaches the frame, so the same call can still be drawn another way; true means drawn, or nothing
 * to draw.
 */
#include "engine/render/TurnedPictures.h"

#include "engine/assets/Image.h"
#include "engine/assets/Texture.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace eng {

namespace {

// Reading the frame back and copying it in again costs about a nanosecond a
// pixel; SDL's turned blend, ten times that. Below this many pixels the
// set-up is not worth it.
constexpr long kMinimumPixels = 128 * 128;
// SDL's rasteriser places corners on half pixels.
constexpr int kFixedBits = 1;

struct Point {
    int x, y;
};

// Twice the signed area of a, b and (cx, cy): positive when they turn clockwise on screen, y
// pointing down. (0,0), (2,0), (0,2) gives 4. The products are taken in 64 bits.
std::int64_t cross(const Point& a, const Point& b, int cx, int cy)
{
    return static_cast<std::int64_t>(b.x - a.x) * (cy - a.y) - static_cast<std::int64_t>(b.y - a.y) * (cx - a.x);
}

// Two triangles sharing an edge run along it in opposite directions, so it is top-left for just
// one of them. A pixel centre exactly on it is then blended once, not twice or not at all.
bool isTopLeft(const Point& a, const Point& b, bool clockwise)
{
    if (clockwise)
        return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

bool sameColour(const SDL_Color& a, const SDL_Color& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The frame pixels SDL walks for a triangle: its corners' bounds, cut to `bounds`.
bool walkedRect(const Point* d, const SDL_Rect& bounds, SDL_Rect& rect)
{
    const int minX = std::min({ d[0].x, d[1].x, d[2].x });
    const int maxX = std::max({ d[0].x, d[1].x, d[2].x });
    const int minY = std::min({ d[0].y, d[1].y, d[2].y });
    const int maxY = std::max({ d[0].y, d[1].y, d[2].y });
    // The far side is left out: corners at pixels 3 and 7 are 6 and 14 here, giving x 3 and width
    // 4, since the centre of pixel 7 lies at 15.
    const SDL_Rect whole { minX >> kFixedBits, minY >> kFixedBits, (maxX - minX) >> kFixedBits,
        (maxY - minY) >> kFixedBits };
    return SDL_IntersectRect(&whole, &bounds, &rect) == SDL_TRUE;
}

void toFixed(const SDL_Vertex& v, int texWidth, int texHeight, Point& d, Point& s)
{
    // The cast drops the fraction before scaling, so 3.7 becomes 6, not 7. Corners are thus even
    // and pixel centres odd.
    d = { static_cast<int>(v.position.x) * (1 << kFixedBits), static_cast<int>(v.position.y) * (1 << kFixedBits) };
    s = { static_cast<int>(v.tex_coord.x * static_cast<float>(texWidth)),
        static_cast<int>(v.tex_coord.y * static_cast<float>(texHeight)) };
}

// Floor division, so that a running remainder stays in [0, divisor).
std::int64_t floorDiv(std::int64_t value, std::int64_t divisor)
{
    // Plain division rounds toward zero: -7 / 2 gives -3, corrected here to -4.
    std::int64_t q = value / divisor;
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0)))
        --q;
    return q;
}

// value / divisor stepped along a row without dividing.
struct Quotient {
    // The value is whole * divisor + left, with 0 <= left < divisor. The order matters: left is
    // worked out from whole, and stepLeft from stepWhole.
    std::int64_t whole { 0 }, left { 0 }, stepWhole { 0 }, stepLeft { 0 }, divisor { 1 };

    Quotient(std::int64_t value, std::int64_t step, std::int64_t by)
        : whole(floorDiv(value, by))
        , left(value - whole * by)
        , stepWhole(floorDiv(step, by))
        , stepLeft(step - stepWhole * by)
        , divisor(by)
    {
    }
    void next()
    {
        whole += stepWhole;
        left += stepLeft;
        // Both remainders are below the divisor, so one carry is enough. 7 / 5 stepped by 3 goes
        // from 1 left 2 to 1 left 5, which becomes 2 left 0.
        if (left >= divisor) {
            left -= divisor;
            ++whole;
        }
    }
};

} // namespace

TurnedPictures::~TurnedPictures()
{
    // SDL frees a renderer's textures along with it, so this has to run while the renderer still
    // exists.
    clear();
}

void TurnedPictures::clear()
{
    if (m_upload)
        SDL_DestroyTexture(std::exchange(m_upload, nullptr));
    // draw() only ever grows these sizes, so zeroing them lets the next texture be sized from its
    // own area.
    m_uploadWidth = m_uploadHeight = 0;
    m_pixels = {};
}

void TurnedPictures::blendTriangle(const std::uint8_t* rgba, int texWidth, int texHeight, const SDL_Vertex* corners,
    std::uint32_t* pixels, const SDL_Rect& area, const SDL_Rect& bounds)
{
    Point d[3];
    Point s[3];
    for (int i = 0; i < 3; ++i)
        toFixed(corners[i], texWidth, texHeight, d[i], s[i]);
    std::int64_t signedArea = cross(d[0], d[1], d[2].x, d[2].y);
    // The area is the divisor for the texel coordinates below, so a flat triangle has to leave
    // here.
    if (signedArea == 0)
        return;
    SDL_Rect rect;
    if (!walkedRect(d, bounds, rect))
        return;
    // The texel coordinates reach their largest values on the far edges, so
    // those are taken one texel in.
    const int maxU = std::max({ s[0].x, s[1].x, s[2].x });
    const int maxV = std::max({ s[0].y, s[1].y, s[2].y });
    // Only corners at the maximum move: across a texture 64 wide, 0 and 64 become 0 and 63, the
    // last column.
    if (maxU > std::min({ s[0].x, s[1].x, s[2].x }))
        for (Point& p : s)
            p.x -= p.x == maxU;
    if (maxV > std::min({ s[0].y, s[1].y, s[2].y }))
        for (Point& p : s)
            p.y -= p.y == maxV;
    const bool clockwise = signedArea > 0;
    const std::int64_t triangleArea = std::llabs(signedArea);
    // Turns the edge functions so that inside is non-negative for either winding.
    const int sign = clockwise ? 1 : -1;
    constexpr int kPixel = 1 << kFixedBits;
    // Steps of the three edge functions a pixel to the right and a row down.
    const std::int64_t step0 = sign * (d[1].y - d[2].y) * kPixel, row0 = sign * (d[2].x - d[1].x) * kPixel;
    const std::int64_t step1 = sign * (d[2].y - d[0].y) * kPixel, row1 = sign * (d[0].x - d[2].x) * kPixel;
    const std::int64_t step2 = sign * (d[0].y - d[1].y) * kPixel, row2 = sign * (d[1].x - d[0].x) * kPixel;
    const int px = rect.x * kPixel + kPixel / 2;
    const int py = rect.y * kPixel + kPixel / 2;
    std::int64_t w0Row = sign * cross(d[1], d[2], px, py);
    std::int64_t w1Row = sign * cross(d[2], d[0], px, py);
    std::int64_t w2Row = sign * cross(d[0], d[1], px, py);
    // On an edge that is not top-left, -1 makes a centre lying exactly on it fail the test for w
    // >= 0.
    const std::int64_t bias0 = isTopLeft(d[1], d[2], clockwise) ? 0 : -1;
    const std::int64_t bias1 = isTopLeft(d[2], d[0], clockwise) ? 0 : -1;
    const std::int64_t bias2 = isTopLeft(d[0], d[1], clockwise) ? 0 : -1;
    // The three weights add up to triangleArea, so the third need not be stepped: u = (w0 * u0 +
    // w1 * u1) / area + s[2].x. The base goes into the numerator so that the sum is floored once.
    const std::int64_t u0 = s[0].x - s[2].x, u1 = s[1].x - s[2].x, uBase = static_cast<std::int64_t>(s[2].x) * triangleArea;
    const std::int64_t v0 = s[0].y - s[2].y, v1 = s[1].y - s[2].y, vBase = static_cast<std::int64_t>(s[2].y) * triangleArea;
    const SDL_Color colour = corners[0].color;
    for (int y = 0; y < rect.h; ++y, w0Row += row0, w1Row += row1, w2Row += row2) {
        // The row's pixels inside all three edges, found once rather than tested
        // at every pixel.
        std::int64_t first = 0;
        std::int64_t last = rect.w - 1;
        for (const auto& [w, step] : { std::pair { w0Row + bias0, step0 }, std::pair { w1Row + bias1, step1 },
                 std::pair { w2Row + bias2, step2 } }) {
            // Solves w + x * step >= 0 for x. With w -5 and step 2 the first pixel is 3; with w 5
            // and step -2 the last is 2. A zero step keeps or drops the whole row.
            if (step > 0)
                first = std::max(first, -floorDiv(w, step));
            else if (step < 0)
                last = std::min(last, floorDiv(w, -step));
            else if (w < 0)
                last = -1;
        }
        if (first > last)
            continue;
        // The weights leave out the bias, which only decides coverage and would shift the texels.
        const std::int64_t w0 = w0Row + first * step0;
        const std::int64_t w1 = w1Row + first * step1;
        Quotient u(w0 * u0 + w1 * u1 + uBase, step0 * u0 + step1 * u1, triangleArea);
        Quotient v(w0 * v0 + w1 * v1 + vBase, step0 * v0 + step1 * v1, triangleArea);
        std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(rect.y - area.y + y) * area.w + (rect.x - area.x);
        for (std::int64_t x = first; x <= last; ++x, u.next(), v.next()) {
            const std::uint8_t* texel = rgba
                + (static_cast<std::ptrdiff_t>(v.whole) * texWidth + static_cast<std::ptrdiff_t>(u.whole))
                    * Image::kBytesPerPixel;
            const std::uint32_t srcA = texel[3] * std::uint32_t { colour.a } / 255;
            // A clear texel leaves the pixel as the blend would.
            if (srcA == 0)
                continue;
            std::uint32_t srcR = texel[0] * std::uint32_t { colour.r } / 255;
            std::uint32_t srcG = texel[1] * std::uint32_t { colour.g } / 255;
            std::uint32_t srcB = texel[2] * std::uint32_t { colour.b } / 255;
            if (srcA < 255) {
                srcR = srcR * srcA / 255;
                srcG = srcG * srcA / 255;
                srcB = srcB * srcA / 255;
            }
            // Source colour is already multiplied by its alpha. Red 200 at alpha 128 is 100; over
            // red 50 it adds 127 * 50 / 255 = 24, making 124. No sum can pass 255, so channels
            // never spill into each other when packed.
            const std::uint32_t keep = 255 - srcA;
            const std::uint32_t dst = row[x];
            const std::uint32_t dstA = srcA + keep * (dst >> 24) / 255;
            const std::uint32_t dstR = srcR + keep * (dst >> 16 & 0xFF) / 255;
            const std::uint32_t dstG = srcG + keep * (dst >> 8 & 0xFF) / 255;
            const std::uint32_t dstB = srcB + keep * (dst & 0xFF) / 255;
            row[x] = dstA << 24 | dstR << 16 | dstG << 8 | dstB;
        }
    }
}

bool TurnedPictures::draw(SDL_Renderer* renderer, const Texture& texture, const SDL_Vertex* vertices,
    std::size_t vertexCount, const int* indices, std::size_t indexCount, int width, int height,
    const std::optional<SDL_Rect>& clip)
{
    const std::size_t corners = indices ? indexCount : vertexCount;
    const int texWidth = texture.getPixelsWide();
    const int texHeight = texture.getPixelsHigh();
    if (corners == 0 || corners % 3 != 0 || texWidth <= 0 || texHeight <= 0
        || texture.getPixels().size() != static_cast<std::size_t>(texWidth) * texHeight * Image::kBytesPerPixel)
        return false;
    const auto corner = [&](std::size_t i) -> const SDL_Vertex* {
        // A negative index turns into a huge unsigned one, so the single comparison below rejects
        // it too.
        const std::size_t at = indices ? static_cast<std::size_t>(indices[i]) : i;
        return at < vertexCount ? &vertices[at] : nullptr;
    };
    SDL_Rect bounds { 0, 0, width, height };
    if (clip && !SDL_IntersectRect(&bounds, &*clip, &bounds))
        return true;
    std::optional<SDL_Rect> area;
    // Every corner is checked before any is used, which is why the loops below dereference
    // corner() without a test.
    for (std::size_t i = 0; i < corners; ++i) {
        const SDL_Vertex* v = corner(i);
        if (!v || !sameColour(v->color, vertices[0].color) || v->tex_coord.x < 0 || v->tex_coord.y < 0
            || v->tex_coord.x > 1 || v->tex_coord.y > 1)
            return false;
    }
    for (std::size_t i = 0; i < corners; i += 3) {
        Point d[3];
        Point s[3];
        // The same rounding and bounds as in blendTriangle(), so each triangle's rectangle lies
        // within the area and its writes within m_pixels.
        for (std::size_t k = 0; k < 3; ++k)
            toFixed(*corner(i + k), texWidth, texHeight, d[k], s[k]);
        SDL_Rect rect;
        if (!walkedRect(d, bounds, rect) || rect.w <= 0 || rect.h <= 0)
            continue;
        if (area)
            SDL_UnionRect(&*area, &rect, &*area);
        else
            area = rect;
    }
    if (!area)
        return true;
    // Counts the united rectangle, not the covered pixels: 200 by 80 is 16000, under the 16384
    // needed.
    if (static_cast<long>(area->w) * area->h < kMinimumPixels)
        return false;
    if (!m_upload || m_uploadWidth < area->w || m_uploadHeight < area->h) {
        if (m_upload)
            SDL_DestroyTexture(m_upload);
        // Each side keeps its largest size so far: 300 by 100 followed by 100 by 300 makes a 300
        // by 300 texture.
        m_uploadWidth = std::max(m_uploadWidth, area->w);
        m_uploadHeight = std::max(m_uploadHeight, area->h);
        m_upload = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, m_uploadWidth,
            m_uploadHeight);
        if (!m_upload) {
            m_uploadWidth = m_uploadHeight = 0;
            return false;
        }
        // The uploaded pixels already contain the frame beneath them, so the copy must replace;
        // blending would apply it twice.
        SDL_SetTextureBlendMode(m_upload, SDL_BLENDMODE_NONE);
    }
    m_pixels.resize(static_cast<std::size_t>(area->w) * static_cast<std::size_t>(area->h));
    const int pitch = area->w * Image::kBytesPerPixel;
    if (SDL_RenderReadPixels(renderer, &*area, SDL_PIXELFORMAT_ARGB8888, m_pixels.data(), pitch) != 0)
        return false;
    for (std::size_t i = 0; i < corners; i += 3) {
        // Indexed corners may lie apart, while blendTriangle() reads three in a row.
        const SDL_Vertex triangle[3] = { *corner(i), *corner(i + 1), *corner(i + 2) };
        blendTriangle(texture.getPixels().data(), texWidth, texHeight, triangle, m_pixels.data(), *area, bounds);
    }
    // The texture may be larger than the area, so only its top left part is filled and copied.
    const SDL_Rect from { 0, 0, area->w, area->h };
    SDL_UpdateTexture(m_upload, &from, m_pixels.data(), pitch);
    SDL_RenderCopy(renderer, m_upload, &from, &*area);
    ++m_drawn;
    return true;
}

} // namespace eng
