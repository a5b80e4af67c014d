/*
 * Small value types for 2D points, sizes, rectangles, colours and affine transforms, meant to be
 * copied freely. Rectangles are an origin at the minimum corner plus a size, and their tests work
 * on the edges derived from these. Transforms map points, combine by multiplication and turn a
 * rectangle into the box around its mapped corners. Comparisons are exact, with no tolerance for
 * rounding in the float types.
 */
#pragma once

#include <cmath>
#include <cstdint>

namespace eng {

struct Vec2 {
    float x { 0 };
    float y { 0 };

    constexpr Vec2() = default;
    constexpr Vec2(float x, float y)
        : x(x)
        , y(y)
    {
    }

    constexpr Vec2 operator+(Vec2 o) const { return { x + o.x, y + o.y }; }
    constexpr Vec2 operator-(Vec2 o) const { return { x - o.x, y - o.y }; }
    constexpr Vec2 operator*(float s) const { return { x * s, y * s }; }
    // `s` must not be zero; there is no check.
    constexpr Vec2 operator/(float s) const { return { x / s, y / s }; }
    constexpr Vec2 operator-() const { return { -x, -y }; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width { 0 };
    float height { 0 };

    constexpr Size() = default;
    constexpr Size(float width, float height)
        : width(width)
        , height(height)
    {
    }

    constexpr Size operator*(float s) const { return { width * s, height * s }; }
    constexpr bool operator==(const Size&) const = default;
    // One side of zero or less is enough: 5 x 0 is empty.
    constexpr bool isEmpty() const { return width <= 0 || height <= 0; }
};

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height)
        : origin(x, y)
        , size(width, height)
    {
    }
    constexpr Rect(Vec2 origin, Size size)
        : origin(origin)
        , size(size)
    {
    }

    constexpr float getMinX() const { return origin.x; }
    // With a negative width the maximum would lie left of the minimum, so the tests below count on
    // sizes that are not negative.
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }
    constexpr bool operator==(const Rect&) const = default;

    // Edges count as inside.
    constexpr bool containsPoint(Vec2 p) const
    {
        // A point on the border shared by two neighbouring rectangles is therefore inside both.
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    constexpr bool intersectsRect(const Rect& o) const
    {
        // True unless a gap separates the two on some axis. Touching counts: x ranges 0..10 and
        // 10..20 intersect, although their intersection has width 0.
        return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() || o.getMaxY() < getMinY());
    }
    // The overlap; a rectangle of no size where the two do not meet.
    Rect intersection(const Rect& o) const
    {
        const float left = std::fmax(getMinX(), o.getMinX());
        const float bottom = std::fmax(getMinY(), o.getMinY());
        // For x ranges 0..10 and 6..20, left is 6 and the width 10-6 = 4. For 0..10 and 15..20 the
        // difference is 10-15 = -5, which is raised to 0; the origin then still sits at 15.
        return { left, bottom, std::fmax(0.0f, std::fmin(getMaxX(), o.getMaxX()) - left),
            std::fmax(0.0f, std::fmin(getMaxY(), o.getMaxY()) - bottom) };
    }
};

struct Color3B {
    uint8_t r { 255 };
    uint8_t g { 255 };
    uint8_t b { 255 };
    constexpr bool operator==(const Color3B&) const = default;

    // Declared here and defined below, because the struct is incomplete inside its own body and
    // cannot yet have constexpr members of its own type.
    static const Color3B WHITE;
    static const Color3B BLACK;
    static const Color3B RED;
    static const Color3B GREEN;
    static const Color3B BLUE;
    static const Color3B YELLOW;
};

struct Color4B {
    uint8_t r { 255 };
    uint8_t g { 255 };
    uint8_t b { 255 };
    uint8_t a { 255 };

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
        : r(r)
        , g(g)
        , b(b)
        , a(a)
    {
    }
    // Deliberately usable as an implicit conversion: a Color3B can be passed where a Color4B is
    // expected, and is opaque unless an alpha is given.
    constexpr Color4B(Color3B c, uint8_t a = 255)
        : r(c.r)
        , g(c.g)
        , b(c.b)
        , a(a)
    {
    }
    constexpr bool operator==(const Color4B&) const = default;

    static const Color4B WHITE;
    static const Color4B BLACK;
};

// Defaults to opaque white, with 1 where the byte colours have 255; values are not clamped.
struct Color4F {
    float r { 1 };
    float g { 1 };
    float b { 1 };
    float a { 1 };
    constexpr bool operator==(const Color4F&) const = default;
};

// `inline` lets each source file that includes this header share one definition.
inline constexpr Color3B Color3B::WHITE { 255, 255, 255 };
inline constexpr Color3B Color3B::BLACK { 0, 0, 0 };
inline constexpr Color3B Color3B::RED { 255, 0, 0 };
inline constexpr Color3B Color3B::GREEN { 0, 255, 0 };
inline constexpr Color3B Color3B::BLUE { 0, 0, 255 };
inline constexpr Color3B Color3B::YELLOW { 255, 255, 0 };
inline constexpr Color4B Color4B::WHITE { 255, 255, 255, 255 };
inline constexpr Color4B Color4B::BLACK { 0, 0, 0, 255 };

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // The defaults are the identity. (a, b) is where the x unit vector goes and (c, d) where the y
    // unit vector goes.
    float a { 1 }, b { 0 }, c { 0 }, d { 1 };
    float tx { 0 }, ty { 0 };

    constexpr Vec2 apply(Vec2 p) const { return { a * p.x + c * p.y + tx, b * p.x + d * p.y + ty }; }
    // this after other: (this * other)(p) == this(other(p)).
    constexpr AffineTransform operator*(const AffineTransform& o) const
    {
        // Order matters. Moving by 10 after scaling by 2 has tx = 10 and takes x = 3 to 16;
        // scaling after moving has tx = 2*10 = 20 and takes it to 26.
        return { a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty };
    }
    AffineTransform inverse() const
    {
        const float det = a * d - b * c;
        // A transform that flattens the plane has no inverse; the identity is returned, which
        // callers cannot tell from a real result.
        if (det == 0)
            return {};
        const float inv = 1.0f / det;
        // For scale 2 and tx 10, det is 4, the new a is 2/4 = 0.5 and the new tx is -20/4 = -5, so
        // 16 goes back to 3.
        return { d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv };
    }
    // Axis-aligned box of the transformed rectangle.
    Rect applyToRect(const Rect& r) const;

    static constexpr AffineTransform identity() { return {}; }
};

// Mapping two corners would not do once there is rotation. A quarter turn (a 0, b 1, c -1, d 0)
// takes the 4 x 2 rectangle at the origin to x -2..0 and y 0..4.
inline Rect AffineTransform::applyToRect(const Rect& r) const
{
    const Vec2 corners[4] = { apply({ r.getMinX(), r.getMinY() }), apply({ r.getMaxX(), r.getMinY() }),
        apply({ r.getMinX(), r.getMaxY() }), apply({ r.getMaxX(), r.getMaxY() }) };
    // Starting from a corner instead of zero keeps the origin out of boxes that do not reach it.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::fmin(minX, p.x);
        maxX = std::fmax(maxX, p.x);
        minY = std::fmin(minY, p.y);
        maxY = std::fmax(maxY, p.y);
    }
    return { minX, minY, maxX - minX, maxY - minY };
}

} // namespace eng
