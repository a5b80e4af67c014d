/*
 * Records circles, lines, segments and polygons as shapes in node space and turns the whole list
 * into one set of triangles at draw time. The drawing calls only append a Shape through newShape,
 * and the list stays from draw to draw until clear empties it. draw, getDrawBounds and
 * containsPoint each read that list with their own switch over the shape kind, so a change to how
 * far a shape reaches, or a new kind, has to be made in all three. The vertex, index and rim
 * buffers belong to the node and are refilled on each draw.
 */
#include "engine/ui/DrawNode.h"

#include "engine/scene/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace eng {

namespace {

constexpr unsigned kCapSegments = 12;
constexpr float kFullTurn = 6.28318530718f;

// Multiplies the shape's own colour by the tint and opacity the node is drawn with: 0.5 under a
// tint of 255 gives 127.5, rounded to 128. The clamp comes first because a byte would wrap: 1.2 x
// 255 = 306 would end up as 50.
Color4B toBytes(Color4F c, const DrawCommand& command)
{
    const auto channel = [](float value, uint8_t tint) {
        return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * static_cast<float>(tint)));
    };
    return { channel(c.r, command.color.r), channel(c.g, command.color.g), channel(c.b, command.color.b),
        channel(c.a, command.opacity) };
}

// An alpha in 0..1 can never be above 1, so a threshold of 1 or more is taken as "no test" instead
// of rejecting every colour. The alpha is the shape's own, without the node's opacity.
bool counts(Color4F color, float alphaThreshold)
{
    return alphaThreshold >= 1 || color.a > alphaThreshold;
}

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b)
{
    const Vec2 ab = b - a;
    const float lengthSquared = ab.x * ab.x + ab.y * ab.y;
    // t is where p projects onto the segment, held to 0..1 so that points beyond an end measure to
    // that end. From (0,0) to (10,0), p = (13,4) gives t = 1.3, clamped to 1, and a distance of 5.
    // A segment of no length takes t = 0, which avoids dividing by zero.
    const float t = lengthSquared > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / lengthSquared, 0.0f, 1.0f)
                                      : 0.0f;
    return p.distance(a + ab * t);
}

bool insidePolygon(Vec2 p, const std::vector<Vec2>& points)
{
    bool inside = false;
    // Even-odd rule: each edge crossed by a ray going right from p flips the answer. j trails i by
    // one and starts at the last point, so the closing edge is tested too.
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vec2 a = points[i], b = points[j];
        // One strict comparison on each end counts a corner lying exactly at p.y for one side
        // only, and it rules out level edges, so the division never sees b.y == a.y. In the square
        // (0,0) to (4,4), p = (2,2) crosses only the edge at x = 4 and is inside.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Triangles in node space, turned into vertices by the node's transform.
class TriangleBatch {
public:
    // Into the node's own buffers, kept from draw to draw so that drawing allocates nothing.
    TriangleBatch(const DrawCommand& command, std::vector<Vertex>& vertices, std::vector<int>& indices)
        : m_command(command)
        , m_vertices(vertices)
        , m_indices(indices)
    {
        m_vertices.clear();
        m_indices.clear();
    }
    // The returned index is what triangle expects; it is valid for this batch only, as the next
    // one clears the buffers.
    int add(Vec2 point, Color4B color)
    {
        m_vertices.push_back({ m_command.transform.apply(point), color, {} });
        return static_cast<int>(m_vertices.size()) - 1;
    }
    void triangle(int a, int b, int c) { m_indices.insert(m_indices.end(), { a, b, c }); }
    void fan(Vec2 centre, const std::vector<Vec2>& rim, Color4B color)
    {
        // The hub goes in before `first` is read, so the rim's indices start right after it. The
        // modulo joins the last rim point to the first: 12 rim points give 13 vertices and 12
        // triangles.
        const int hub = add(centre, color);
        const int first = static_cast<int>(m_vertices.size());
        for (Vec2 p : rim)
            add(p, color);
        for (std::size_t i = 0; i < rim.size(); ++i)
            triangle(hub, first + static_cast<int>(i), first + static_cast<int>((i + 1) % rim.size()));
    }
    void quadAlong(Vec2 from, Vec2 to, float halfWidth, Color4B color)
    {
        const Vec2 along = to - from;
        const float length = along.length();
        // The division by length below needs a real direction, so a segment whose ends coincide
        // adds no quad.
        if (length <= 0 || halfWidth <= 0)
            return;
        // The normal is as long as halfWidth, which makes the strip twice that wide. From (0,0) to
        // (10,0) with halfWidth 2 it is (0,2), and the corners are (0,-2), (10,-2), (0,2) and
        // (10,2).
        const Vec2 normal = Vec2(-along.y, along.x) * (halfWidth / length);
        const int a = add(from - normal, color), b = add(to - normal, color);
        const int c = add(from + normal, color), d = add(to + normal, color);
        triangle(a, b, c);
        triangle(c, b, d);
    }
    // An upright rectangle as two triangles in the corner order every widget
    // uses (lower-left, lower-right, upper-left, upper-right), which the
    // renderer recognises as a rectangle rather than rasterising triangles.
    void rectangle(Vec2 low, Vec2 high, Color4B color)
    {
        const int a = add(low, color), b = add({ high.x, low.y }, color);
        const int c = add({ low.x, high.y }, color), d = add(high, color);
        triangle(a, b, c);
        triangle(c, b, d);
    }
    void flush(Renderer& renderer)
    {
        if (!m_indices.empty())
            renderer.drawTriangles(nullptr, m_vertices.data(), m_vertices.size(), m_indices.data(), m_indices.size());
    }

private:
    // References, not copies: the batch must not outlive the command or the node's buffers.
    const DrawCommand& m_command;
    std::vector<Vertex>& m_vertices;
    std::vector<int>& m_indices;
};

// The corners in order round the rectangle, from `origin`, so that they make an outline.
std::array<Vec2, 4> rectCorners(Vec2 origin, Vec2 destination)
{
    return { origin, { destination.x, origin.y }, destination, { origin.x, destination.y } };
}

// The corners of an axis-aligned rectangle with some area, in any order round it.
std::optional<std::pair<Vec2, Vec2>> uprightRectangle(const std::vector<Vec2>& points)
{
    if (points.size() != 4)
        return std::nullopt;
    Vec2 low = points[0], high = points[0];
    for (Vec2 p : points) {
        low = { std::min(low.x, p.x), std::min(low.y, p.y) };
        high = { std::max(high.x, p.x), std::max(high.y, p.y) };
    }
    if (low.x == high.x || low.y == high.y)
        return std::nullopt;
    // Round the outline, each corner is one of the four and each edge is upright.
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec2 p = points[i], q = points[(i + 1) % points.size()];
        // The comparisons are exact, so a rectangle turned even slightly is not recognised and is
        // filled as a fan instead.
        const bool corner = (p.x == low.x || p.x == high.x) && (p.y == low.y || p.y == high.y);
        // An edge that changes both x and y is a diagonal: the crossed order (0,0), (4,4), (4,0),
        // (0,4) fails on its first edge.
        if (!corner || (p.x != q.x && p.y != q.y) || p == q)
            return std::nullopt;
    }
    return std::make_pair(low, high);
}

// Fills the caller's buffer and returns it, so the result lasts until the buffer's next use. The
// angle is in radians and is applied before the scale: it moves the points along the rim and does
// not tilt an ellipse. Four segments at angle 0, radius 2 and scale (1, 0.5) give about (2,0),
// (0,1), (-2,0) and (0,-1). Fewer than three segments become three.
const std::vector<Vec2>& circleRim(std::vector<Vec2>& rim, Vec2 centre, float radius, float angle, unsigned segments,
    Vec2 scale)
{
    rim.clear();
    const unsigned count = std::max(3u, segments);
    for (unsigned i = 0; i < count; ++i) {
        const float a = angle + kFullTurn * static_cast<float>(i) / static_cast<float>(count);
        rim.push_back(centre + Vec2(std::cos(a) * radius * scale.x, std::sin(a) * radius * scale.y));
    }
    return rim;
}

} // namespace

DrawNode* DrawNode::create(float lineWidth)
{
    auto* node = new DrawNode();
    node->m_lineWidth = lineWidth;
    return autoreleaseIfInitialized(node, node->init());
}

bool DrawNode::init()
{
    return Node::init();
}

void DrawNode::drawSolidCircle(Vec2 centre, float radius, float angle, unsigned segments, Color4F color)
{
    drawSolidCircle(centre, radius, angle, segments, 1, 1, color);
}

void DrawNode::drawSolidCircle(Vec2 centre, float radius, float angle, unsigned segments, float scaleX, float scaleY,
    Color4F color)
{
    Shape& shape = newShape(Shape::Kind::SolidCircle);
    shape.points = { centre };
    shape.radius = radius;
    shape.angle = angle;
    shape.segments = segments;
    shape.scale = { scaleX, scaleY };
    shape.fillColor = color;
}

void DrawNode::clear()
{
    // The points' buffers are kept for the next shapes: a node redrawn every
    // frame (lights that move) then allocates nothing.
    for (Shape& shape : m_shapes)
        m_sparePoints.push_back(std::move(shape.points));
    // The point buffers have been moved to the spares by now; clearing first would free them.
    m_shapes.clear();
}

// Takes over one spare buffer if there is one. The callers fill in the returned shape at once,
// before another is added.
DrawNode::Shape& DrawNode::newShape(Shape::Kind kind)
{
    Shape& shape = m_shapes.emplace_back();
    shape.kind = kind;
    if (!m_sparePoints.empty()) {
        shape.points = std::move(m_sparePoints.back());
        shape.points.clear();
        m_sparePoints.pop_back();
    }
    return shape;
}

void DrawNode::drawDot(Vec2 position, float radius, Color4F color)
{
    drawSolidCircle(position, radius, 0, kCapSegments, color);
}

void DrawNode::drawLine(Vec2 from, Vec2 to, Color4F color)
{
    Shape& shape = newShape(Shape::Kind::Line);
    shape.points = { from, to };
    // The width is copied into the shape, so a later change of the node's line width leaves
    // recorded lines as they are.
    shape.lineWidth = m_lineWidth;
    shape.fillColor = color;
}

void DrawNode::drawSegment(Vec2 from, Vec2 to, float radius, Color4F color)
{
    Shape& shape = newShape(Shape::Kind::Segment);
    shape.points = { from, to };
    shape.radius = radius;
    shape.fillColor = color;
}

void DrawNode::drawPolygon(const Vec2* points, std::size_t count, Color4F fillColor, float borderWidth,
    Color4F borderColor)
{
    // Fewer than three points enclose nothing, so no shape is recorded.
    if (!points || count < 3)
        return;
    Shape& shape = newShape(Shape::Kind::Polygon);
    shape.points.assign(points, points + count);
    shape.fillColor = fillColor;
    shape.borderWidth = borderWidth;
    shape.borderColor = borderColor;
}

void DrawNode::drawSolidPoly(const Vec2* points, std::size_t count, Color4F color)
{
    drawPolygon(points, count, color, 0, color);
}

void DrawNode::drawSolidRect(Vec2 origin, Vec2 destination, Color4F color)
{
    const auto corners = rectCorners(origin, destination);
    drawSolidPoly(corners.data(), corners.size(), color);
}

void DrawNode::drawRect(Vec2 origin, Vec2 destination, Color4F color)
{
    const auto corners = rectCorners(origin, destination);
    // Four separate Line shapes, so the outline has the node's line width and no fill.
    for (std::size_t i = 0; i < corners.size(); ++i)
        drawLine(corners[i], corners[(i + 1) % corners.size()], color);
}

std::optional<Rect> DrawNode::getDrawBounds() const
{
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    // The first point sets the box outright, so the zeros above do not stretch it to the origin. A
    // line from (2,3) to (8,3) of width 2 reaches 1 each way and gives x 1..9, y 2..4.
    const auto include = [&](Vec2 p, Vec2 reach) {
        minX = any ? std::min(minX, p.x - reach.x) : p.x - reach.x;
        minY = any ? std::min(minY, p.y - reach.y) : p.y - reach.y;
        maxX = any ? std::max(maxX, p.x + reach.x) : p.x + reach.x;
        maxY = any ? std::max(maxY, p.y + reach.y) : p.y + reach.y;
        any = true;
    };
    for (const Shape& shape : m_shapes) {
        switch (shape.kind) {
        case Shape::Kind::SolidCircle:
            include(shape.points[0], { std::fabs(shape.radius * shape.scale.x), std::fabs(shape.radius * shape.scale.y) });
            break;
        case Shape::Kind::Line:
        case Shape::Kind::Segment: {
            const float reach = std::fabs(shape.kind == Shape::Kind::Line ? shape.lineWidth / 2 : shape.radius);
            for (Vec2 p : shape.points)
                include(p, { reach, reach });
            break;
        }
        case Shape::Kind::Polygon:
            // The border reaches its full width to either side of an edge, because draw passes
            // borderWidth as a half width.
            for (Vec2 p : shape.points)
                include(p, { std::fabs(shape.borderWidth), std::fabs(shape.borderWidth) });
            break;
        }
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// The point is in node space, like the recorded points. One covering shape is enough, so the order
// of the shapes does not matter.
bool DrawNode::containsPoint(Vec2 p, float alphaThreshold) const
{
    for (const Shape& shape : m_shapes) {
        switch (shape.kind) {
        case Shape::Kind::SolidCircle: {
            const Vec2 d = p - shape.points[0];
            const float rx = shape.radius * shape.scale.x, ry = shape.radius * shape.scale.y;
            // Both radii must be above zero before they divide. With radius 10 and scale (1, 0.5),
            // an offset of (6,3) gives 0.36 + 0.36 = 0.72 and is inside. The test uses the full
            // ellipse, whatever the segment count.
            if (rx > 0 && ry > 0 && counts(shape.fillColor, alphaThreshold)
                && (d.x * d.x) / (rx * rx) + (d.y * d.y) / (ry * ry) <= 1)
                return true;
            break;
        }
        case Shape::Kind::Line:
        case Shape::Kind::Segment: {
            const float reach = shape.kind == Shape::Kind::Line ? shape.lineWidth / 2 : shape.radius;
            if (counts(shape.fillColor, alphaThreshold)
                && distanceToSegment(p, shape.points[0], shape.points[1]) <= reach)
                return true;
            break;
        }
        case Shape::Kind::Polygon:
            // The extra alpha test matches draw, which skips a fully transparent fill; without it
            // a threshold of 1 would count the inside of a polygon that has only a border.
            if (counts(shape.fillColor, alphaThreshold) && shape.fillColor.a > 0 && insidePolygon(p, shape.points))
                return true;
            if (shape.borderWidth > 0 && counts(shape.borderColor, alphaThreshold))
                for (std::size_t i = 0; i < shape.points.size(); ++i)
                    if (distanceToSegment(p, shape.points[i], shape.points[(i + 1) % shape.points.size()])
                        <= shape.borderWidth)
                        return true;
            break;
        }
    }
    return false;
}

void DrawNode::draw(Renderer& renderer, const DrawCommand& command)
{
    if (m_shapes.empty() || command.opacity == 0)
        return;
    TriangleBatch batch(command, m_vertices, m_indices);
    for (const Shape& shape : m_shapes) {
        const Color4B fill = toBytes(shape.fillColor, command);
        switch (shape.kind) {
        case Shape::Kind::SolidCircle:
            batch.fan(shape.points[0],
                circleRim(m_rim, shape.points[0], shape.radius, shape.angle, shape.segments, shape.scale),
                fill);
            break;
        case Shape::Kind::Line:
            batch.quadAlong(shape.points[0], shape.points[1], shape.lineWidth / 2, fill);
            break;
        case Shape::Kind::Segment:
            batch.quadAlong(shape.points[0], shape.points[1], shape.radius, fill);
            // Round caps at both ends. The two share m_rim, which works because fan copies the
            // points into the batch before the next cap overwrites them.
            for (Vec2 end : shape.points)
                batch.fan(end, circleRim(m_rim, end, shape.radius, 0, kCapSegments, { 1, 1 }), fill);
            break;
        case Shape::Kind::Polygon: {
            // Sums the corners; the fan's hub is their average, (2,1) for (0,0), (6,0), (0,3).
            Vec2 centre;
            for (Vec2 p : shape.points)
                centre += p;
            const auto rectangle = uprightRectangle(shape.points);
            if (shape.fillColor.a > 0 && rectangle)
                batch.rectangle(rectangle->first, rectangle->second, fill);
            else if (shape.fillColor.a > 0)
                batch.fan(centre / static_cast<float>(shape.points.size()), shape.points, fill);
            // Added after the fill, so its triangles follow the fill's in the list.
            if (shape.borderWidth > 0)
                for (std::size_t i = 0; i < shape.points.size(); ++i)
                    batch.quadAlong(shape.points[i], shape.points[(i + 1) % shape.points.size()], shape.borderWidth,
                        toBytes(shape.borderColor, command));
            break;
        }
        }
    }
    batch.flush(renderer);
}

} // namespace eng
