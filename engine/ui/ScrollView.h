#pragma once

#include "engine/scene/Widget.h"

#include <functional>

namespace eng {

// A window onto a larger inner container. Children added to the scroll view go
// into the inner container (and the child lookups answer for it), so they move
// with it; the view shows and lets touches reach only its own rectangle.
//
// - Geometry: the view is the content size, anchored at its lower-left corner.
//   The inner container is never smaller than the view; setting its size shows
//   its top-left corner. Its position may be set directly (a camera does), and
//   offsets run from (view - inner) to 0 on each axis.
// - Percent: 0 vertical is the top, 100 the bottom; 0 horizontal the left, 100
//   the right. Targets are clamped to 0..100; with no more content than view on
//   an axis its percent is 0. Content resting where a jump or a finished scroll
//   to a percent put it reads that percent back exactly, so callers that step
//   through pages by percent never land a hair short of a page.
// - Touch: a drag on the view, or one that began on a child widget and moved by
//   more than kDragThreshold along a scrolling axis, scrolls: the child gets
//   CANCELED. Dragging past an edge resists with bounce on and returns when
//   released; with bounce off the content stops at the edge. There is no fling.
// - A disabled or touch-disabled scroll view never takes a touch over.
class ScrollView : public Widget {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    using ScrollCallback = std::function<void(ScrollView*)>;

    static ScrollView* create();
    bool init() override;

    Direction getDirection() const { return m_direction; }
    virtual void setDirection(Direction direction) { m_direction = direction; }

    // The view size.
    void setContentSize(Size size) override;
    Node* getInnerContainer() const { return m_inner; }
    Size getInnerContainerSize() const;
    void setInnerContainerSize(Size size);
    Vec2 getInnerContainerPosition() const;
    void setInnerContainerPosition(Vec2 position);

    bool isBounceEnabled() const { return m_bounce; }
    void setBounceEnabled(bool enabled) { m_bounce = enabled; }
    bool isScrollBarEnabled() const { return m_scrollBar; }
    void setScrollBarEnabled(bool enabled) { m_scrollBar = enabled; }
    bool isClippingEnabled() const { return m_clipping; }
    void setClippingEnabled(bool enabled) { m_clipping = enabled; }
    bool isClippingChildren() const override { return m_clipping; }

    float getScrolledPercentVertical() const;
    float getScrolledPercentHorizontal() const;
    Vec2 getScrolledPercentBothDirection() const;
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(Vec2 percent);
    // Over `seconds`; attenuated slows towards the end. A drag stops it.
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);
    void scrollToPercentHorizontal(float percent, float seconds, bool attenuated);
    void scrollToPercentBothDirection(Vec2 percent, float seconds, bool attenuated);
    void jumpToTop() { jumpToPercentVertical(0); }
    void jumpToBottom() { jumpToPercentVertical(100); }
    bool isScrolling() const { return m_animating; }
    bool isDragging() const { return m_dragging; }
    void stopAutoScroll();

    // Called whenever the inner container moves through the scroll view.
    void setScrollCallback(ScrollCallback callback) { m_scrollCallback = std::move(callback); }

    // ---- children go to the inner container
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;
    const std::vector<Node*>& getChildren() const override;
    std::size_t getChildrenCount() const override;
    Node* getChildByTag(int tag) const override;
    Node* getChildByName(const std::string& name) const override;

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    bool interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

    void collectDraws(DrawList& list, const AffineTransform& parentTransform, uint8_t parentOpacity,
        Color3B parentColor) override;
    void draw(Renderer& renderer, const DrawCommand& command) override;

    // Design units a touch must travel before it counts as a drag.
    static constexpr float kDragThreshold = 10;
    static constexpr float kBounceBackSeconds = 0.3f;
    // How far the content follows a drag beyond an edge.
    static constexpr float kBounceResistance = 0.5f;

protected:
    ScrollView() = default;

    // The lowest offsets (view minus inner, never above 0).
    Vec2 getMinOffset() const;
    Vec2 clampOffset(Vec2 offset) const;
    bool scrollsHorizontally() const { return m_direction == Direction::HORIZONTAL || m_direction == Direction::BOTH; }
    bool scrollsVertically() const { return m_direction == Direction::VERTICAL || m_direction == Direction::BOTH; }
    // The touch has gone far enough along a scrolling axis to be a drag.
    bool isDragDistance(const Touch& touch) const;
    // Subclasses hear of every move (table views lay out their cells).
    virtual void onInnerContainerMoved();

private:
    // A percent asked for and the offset it gave, so that resting content reads
    // that percent back exactly (offsets in floats do not divide back into it).
    struct PercentMemo {
        bool set { false };
        float percent { 0 };
        float offset { 0 };
        float minOffset { 0 };
        bool matches(float at, float low) const { return set && offset == at && minOffset == low; }
    };
    // The offset a percent (clamped) asks for, remembered with it.
    float offsetForPercentHorizontal(float percent);
    float offsetForPercentVertical(float percent);

    void moveInnerTo(Vec2 position);
    void beginDrag(const Touch& touch);
    void followDrag(const Touch& touch);
    void endDrag();
    void startAutoScroll(Vec2 target, float seconds, bool attenuated);
    void stepAutoScroll(float dt);
    void drawScrollBars(Renderer& renderer, const DrawCommand& command) const;

    Node* m_inner { nullptr }; // a child, kept alive by the tree
    Direction m_direction { Direction::VERTICAL };
    bool m_bounce { false };
    bool m_scrollBar { true };
    bool m_clipping { true };
    ScrollCallback m_scrollCallback;

    PercentMemo m_percentX;
    PercentMemo m_percentY;

    bool m_tracking { false };
    bool m_dragging { false };
    Vec2 m_dragStart;
    Vec2 m_innerAtDragStart;

    bool m_animating { false };
    Vec2 m_animationFrom;
    Vec2 m_animationTo;
    float m_animationSeconds { 0 };
    float m_animationElapsed { 0 };
    bool m_animationAttenuated { false };
};

} // namespace eng
