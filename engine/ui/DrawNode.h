#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/Renderer.h"

#include <vector>

namespace eng {

// Shapes kept as geometry: the renderer draws them as triangles, and tests and
// clipping read them back (containsPoint). Coordinates are the node's own.
class DrawNode : public Node {
public:
    struct Shape {
        enum class Kind { SolidCircle, Line, Segment, Polygon };
        Kind kind { Kind::Polygon };
        // Circle: the centre. Line and segment: the two ends. Polygon: the corners.
        std::vector<Vec2> points;
        float radius { 0 }; // circle radius; half the width of a segment
        float angle { 0 }; // circle: where the first segment starts, in radians
        unsigned segments { 0 };
        Vec2 scale { 1, 1 }; // circle: stretch of the radius along x and y
        float lineWidth { 0 }; // lines: the node's line width when drawn
        Color4F fillColor;
        float borderWidth { 0 };
        Color4F borderColor;
    };

    static DrawNode* create(float lineWidth = kDefaultLineWidth);
    bool init() override;

    float getLineWidth() const { return m_lineWidth; }
    void setLineWidth(float width) { m_lineWidth = width; }

    void drawSolidCircle(Vec2 centre, float radius, float angle, unsigned segments, Color4F color);
    void drawSolidCircle(Vec2 centre, float radius, float angle, unsigned segments, float scaleX, float scaleY,
        Color4F color);
    void drawDot(Vec2 position, float radius, Color4F color);
    // A line of the node's line width.
    void drawLine(Vec2 from, Vec2 to, Color4F color);
    // A thick line with round ends.
    void drawSegment(Vec2 from, Vec2 to, float radius, Color4F color);
    void drawPolygon(const Vec2* points, std::size_t count, Color4F fillColor, float borderWidth, Color4F borderColor);
    void drawSolidPoly(const Vec2* points, std::size_t count, Color4F color);
    void drawSolidRect(Vec2 origin, Vec2 destination, Color4F color);
    // The outline only, in lines of the node's line width.
    void drawRect(Vec2 origin, Vec2 destination, Color4F color);
    void clear();

    const std::vector<Shape>& getShapes() const { return m_shapes; }
    // A filled part of a shape covers the point, counting only colours whose alpha
    // is above `alphaThreshold` (1 or more: every colour counts).
    bool containsPoint(Vec2 point, float alphaThreshold = 1) const;

    void draw(Renderer& renderer, const DrawCommand& command) override;
    // The shapes with their line widths and borders.
    std::optional<Rect> getDrawBounds() const override;

    static constexpr float kDefaultLineWidth = 1;

protected:
    DrawNode() = default;

private:
    Shape& newShape(Shape::Kind kind);
    std::vector<Shape> m_shapes;
    std::vector<std::vector<Vec2>> m_sparePoints;
    float m_lineWidth { kDefaultLineWidth };
    // What draw() hands the renderer, kept for the next frame's draw.
    std::vector<Vertex> m_vertices;
    std::vector<int> m_indices;
    std::vector<Vec2> m_rim;
};

} // namespace eng
