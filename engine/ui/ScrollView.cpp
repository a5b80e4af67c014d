/*
 * Scrolls content by moving one inner node behind the view's rectangle. Jumps, timed scrolls,
 * drags and direct positioning all end in moveInnerTo, which sets the position, tells the subclass
 * hook and then runs the user callback. Offsets run from a negative minimum up to 0, and the
 * percent methods convert to and from that range. Touches reach the drag code either directly or
 * through interceptTouchEvent when a child has them, and both ways share the tracking and dragging
 * flags. Drawing brackets the content and the bars between the two clip commands.
 */
#include "engine/ui/ScrollView.h"

#include "engine/scene/Touch.h"
#include "engine/ui/ClipRect.h"
#include "engine/ui/TextureQuad.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Names the scheduled step function, so stopAutoScroll can remove the one startAutoScroll added.
constexpr const char* kAutoScrollKey = "scrollView.autoScroll";
// After the clip phases of ClipRect.
constexpr int kScrollBarPhase = ClipRect::END + 1;
constexpr float kFullPercent = 100;
constexpr float kScrollBarWidth = 4;
constexpr Color4B kScrollBarColor { 128, 128, 128, 160 };

float clampPercent(float percent)
{
    return std::clamp(percent, 0.0f, kFullPercent);
}

// Past [low, high], the content follows only part of the way.
float resist(float value, float low, float high, bool bounce)
{
    // With a high edge of 0, a value of 30 becomes 15 when bounce is on and 0 when it is off.
    if (value > high)
        return bounce ? high + (value - high) * ScrollView::kBounceResistance : high;
    if (value < low)
        return bounce ? low + (value - low) * ScrollView::kBounceResistance : low;
    return value;
}

} // namespace

ScrollView* ScrollView::create()
{
    auto* view = new ScrollView();
    return autoreleaseIfInitialized(view, view->init());
}

bool ScrollView::init()
{
    if (!Widget::init())
        return false;
    setTouchEnabled(true);
    // Most methods use m_inner without a null check, so init must have succeeded before they are
    // called.
    m_inner = Node::create();
    Widget::addChild(m_inner, 0); // the one overload that does not come back here
    return true;
}

void ScrollView::setContentSize(Size size)
{
    Widget::setContentSize(size);
    // m_inner is null until init creates it, so a size set earlier reaches the widget alone.
    // Afterwards the inner size is applied again to keep it at least as large as the view, which
    // also returns the content to its top-left corner.
    if (m_inner)
        setInnerContainerSize(m_inner->getContentSize());
}

Size ScrollView::getInnerContainerSize() const
{
    return m_inner->getContentSize();
}

void ScrollView::setInnerContainerSize(Size size)
{
    const Size view = getContentSize();
    m_inner->setContentSize({ std::max(size.width, view.width), std::max(size.height, view.height) });
    // With y pointing up, the top shows at the lowest offset: a view 100 high over content 300
    // high starts at y = -200. The new inner size must be in place first, because getMinOffset
    // reads it.
    moveInnerTo({ 0, getMinOffset().y });
}

Vec2 ScrollView::getInnerContainerPosition() const
{
    return m_inner->getPosition();
}

void ScrollView::setInnerContainerPosition(Vec2 position)
{
    // The position is taken as given, without clampOffset, so a caller can place the content
    // outside the usual range.
    moveInnerTo(position);
}

Vec2 ScrollView::getMinOffset() const
{
    const Size view = getContentSize();
    const Size inner = m_inner->getContentSize();
    return { std::min(0.0f, view.width - inner.width), std::min(0.0f, view.height - inner.height) };
}

Vec2 ScrollView::clampOffset(Vec2 offset) const
{
    // getMinOffset never returns more than 0, which keeps the bounds in the order std::clamp
    // requires.
    const Vec2 low = getMinOffset();
    return { std::clamp(offset.x, low.x, 0.0f), std::clamp(offset.y, low.y, 0.0f) };
}

void ScrollView::moveInnerTo(Vec2 position)
{
    // Setting the position it already has notifies neither the subclass nor the callback.
    if (m_inner->getPosition() == position)
        return;
    m_inner->setPosition(position);
    onInnerContainerMoved();
    if (m_scrollCallback) {
        FrameGuard guard(this);
        // The call runs on a copy, so a callback that replaces m_scrollCallback does not destroy
        // the function being executed.
        ScrollCallback callback = m_scrollCallback;
        callback(this);
    }
}

void ScrollView::onInnerContainerMoved() { }

float ScrollView::getScrolledPercentVertical() const
{
    const float low = getMinOffset().y;
    // No room to scroll reads as 0 percent and also keeps the division below from dividing by
    // zero.
    if (low >= 0)
        return 0;
    const float y = m_inner->getPositionY();
    if (m_percentY.matches(y, low))
        return m_percentY.percent;
    // With low = -200, y = -150 gives (-150 + 200) / 200, or 25 percent; y = 0 is the bottom, 100
    // percent.
    return clampPercent((y - low) / -low * kFullPercent);
}

float ScrollView::getScrolledPercentHorizontal() const
{
    const float low = getMinOffset().x;
    if (low >= 0)
        return 0;
    const float x = m_inner->getPositionX();
    if (m_percentX.matches(x, low))
        return m_percentX.percent;
    // Horizontally 0 is the start, so no shift is needed: x = -50 with low = -200 gives 25
    // percent.
    return clampPercent(x / low * kFullPercent);
}

float ScrollView::offsetForPercentHorizontal(float percent)
{
    const float low = getMinOffset().x;
    const float clamped = clampPercent(percent);
    // The minimum offset is kept as well because the same offset stands for another percent once
    // the view or inner size changes; the memo then no longer matches and the percent is computed
    // afresh.
    m_percentX = { true, clamped, low * clamped / kFullPercent, low };
    return m_percentX.offset;
}

float ScrollView::offsetForPercentVertical(float percent)
{
    const float low = getMinOffset().y;
    const float clamped = clampPercent(percent);
    // Inverse of the vertical percent: 25 percent with low = -200 gives -200 * 0.75 = -150.
    m_percentY = { true, clamped, low * (1 - clamped / kFullPercent), low };
    return m_percentY.offset;
}

Vec2 ScrollView::getScrolledPercentBothDirection() const
{
    return { getScrolledPercentHorizontal(), getScrolledPercentVertical() };
}

void ScrollView::jumpToPercentVertical(float percent)
{
    stopAutoScroll();
    moveInnerTo({ m_inner->getPositionX(), offsetForPercentVertical(percent) });
}

void ScrollView::jumpToPercentHorizontal(float percent)
{
    stopAutoScroll();
    moveInnerTo({ offsetForPercentHorizontal(percent), m_inner->getPositionY() });
}

void ScrollView::jumpToPercentBothDirection(Vec2 percent)
{
    // The axes move one after the other, so the scroll callback can run twice, first with the old
    // vertical position. The animated variant below moves both in one step.
    jumpToPercentHorizontal(percent.x);
    jumpToPercentVertical(percent.y);
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated)
{
    // The other axis is pinned to where it is now, so starting a vertical scroll ends a horizontal
    // one still under way at its present place.
    startAutoScroll({ m_inner->getPositionX(), offsetForPercentVertical(percent) }, seconds, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated)
{
    startAutoScroll({ offsetForPercentHorizontal(percent), m_inner->getPositionY() }, seconds, attenuated);
}

void ScrollView::scrollToPercentBothDirection(Vec2 percent, float seconds, bool attenuated)
{
    const Vec2 target(offsetForPercentHorizontal(percent.x), offsetForPercentVertical(percent.y));
    startAutoScroll(target, seconds, attenuated);
}

void ScrollView::startAutoScroll(Vec2 target, float seconds, bool attenuated)
{
    stopAutoScroll();
    // Zero or negative time moves at once, which also keeps stepAutoScroll from dividing by zero.
    if (seconds <= 0) {
        moveInnerTo(target);
        return;
    }
    m_animating = true;
    m_animationFrom = m_inner->getPosition();
    m_animationTo = target;
    m_animationSeconds = seconds;
    m_animationElapsed = 0;
    m_animationAttenuated = attenuated;
    schedule([this](float dt) { stepAutoScroll(dt); }, kAutoScrollKey);
}

void ScrollView::stepAutoScroll(float dt)
{
    m_animationElapsed += dt;
    const float t = std::min(1.0f, m_animationElapsed / m_animationSeconds);
    // The cubic curve covers most of the way early: halfway through the time, 1 - 0.5^3 puts the
    // content at 0.875 of the distance.
    const float eased = m_animationAttenuated ? 1 - std::pow(1 - t, 3.0f) : t;
    const Vec2 target = m_animationTo;
    // Stopping comes before the final move, so the callback sees isScrolling() as false and can
    // start another scroll without this step cancelling it.
    if (t >= 1)
        stopAutoScroll();
    // The last step lands on the target itself, not on a rounded sum near it.
    moveInnerTo(t >= 1 ? target : m_animationFrom + (target - m_animationFrom) * eased);
}

void ScrollView::stopAutoScroll()
{
    if (!m_animating)
        return;
    m_animating = false;
    unschedule(kAutoScrollKey);
}

// ---- children

void ScrollView::addChild(Node* child)
{
    m_inner->addChild(child);
}

void ScrollView::addChild(Node* child, int localZOrder)
{
    m_inner->addChild(child, localZOrder);
}

void ScrollView::addChild(Node* child, int localZOrder, int tag)
{
    m_inner->addChild(child, localZOrder, tag);
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name)
{
    m_inner->addChild(child, localZOrder, name);
}

void ScrollView::removeChild(Node* child, bool cleanup)
{
    // Children added through this class have m_inner as their parent. Anything else, including
    // null, is left to the base class.
    if (child && child->getParent() == m_inner)
        m_inner->removeChild(child, cleanup);
    else
        Widget::removeChild(child, cleanup);
}

void ScrollView::removeAllChildren(bool cleanup)
{
    // Empties the inner container but keeps the container itself, which the rest of the class
    // relies on.
    m_inner->removeAllChildren(cleanup);
}

const std::vector<Node*>& ScrollView::getChildren() const
{
    return m_inner->getChildren();
}

std::size_t ScrollView::getChildrenCount() const
{
    return m_inner->getChildrenCount();
}

Node* ScrollView::getChildByTag(int tag) const
{
    return m_inner->getChildByTag(tag);
}

Node* ScrollView::getChildByName(const std::string& name) const
{
    return m_inner->getChildByName(name);
}

// ---- touch

bool ScrollView::isDragDistance(const Touch& touch) const
{
    const Vec2 moved = touch.getLocation() - touch.getStartLocation();
    // With both directions on, the straight distance counts: 8 across and 8 up is about 11.3 and
    // passes the threshold of 10. With one direction, movement across it is ignored, and NONE
    // never starts a drag.
    const float along = scrollsHorizontally() && scrollsVertically() ? moved.length()
        : scrollsHorizontally()                                      ? std::abs(moved.x)
        : scrollsVertically()                                        ? std::abs(moved.y)
                                                                     : 0;
    return along > kDragThreshold;
}

void ScrollView::beginDrag(const Touch& touch)
{
    // A touch freezes a running scroll where it is, even if it never becomes a drag, so the start
    // position recorded below stays valid.
    stopAutoScroll();
    m_tracking = true;
    m_dragging = false;
    m_dragStart = touch.getStartLocation();
    m_innerAtDragStart = m_inner->getPosition();
}

void ScrollView::followDrag(const Touch& touch)
{
    if (!m_tracking)
        beginDrag(touch);
    // The threshold applies just until the drag starts. After that the content keeps following,
    // even when the finger comes back near its start.
    if (!m_dragging && !isDragDistance(touch))
        return;
    m_dragging = true;
    // The drag is measured in the view's own space, so a scaled view still
    // keeps the content under the finger.
    const Vec2 moved = convertToNodeSpace(touch.getLocation()) - convertToNodeSpace(m_dragStart);
    const Vec2 low = getMinOffset();
    // Each move is worked out from the position at the start of the drag, not from the last one,
    // so edge resistance is not applied on top of itself.
    Vec2 target = m_innerAtDragStart;
    if (scrollsHorizontally())
        target.x = resist(target.x + moved.x, low.x, 0, m_bounce);
    if (scrollsVertically())
        target.y = resist(target.y + moved.y, low.y, 0, m_bounce);
    moveInnerTo(target);
}

void ScrollView::endDrag()
{
    m_tracking = false;
    m_dragging = false;
    // Content left past an edge glides back to the nearest allowed offset; content already in
    // range stays put and starts no animation.
    const Vec2 inside = clampOffset(m_inner->getPosition());
    if (!(inside == m_inner->getPosition()))
        startAutoScroll(inside, kBounceBackSeconds, true);
}

bool ScrollView::onTouchBegan(Touch* touch)
{
    if (!Widget::onTouchBegan(touch))
        return false;
    beginDrag(*touch);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch)
{
    Widget::onTouchMoved(touch);
    followDrag(*touch);
}

void ScrollView::onTouchEnded(Touch* touch)
{
    Widget::onTouchEnded(touch);
    endDrag();
}

void ScrollView::onTouchCancelled(Touch* touch)
{
    Widget::onTouchCancelled(touch);
    endDrag();
}

bool ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch)
{
    if (!isEnabled() || !isTouchEnabled() || sender == this)
        return false;
    switch (type) {
    case TouchEventType::BEGAN:
        // Records the start while the child keeps the touch. Returning true on a later move is
        // what claims it, once the drag distance is passed.
        beginDrag(*touch);
        return false;
    case TouchEventType::MOVED:
        return m_tracking && isDragDistance(*touch);
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
        // A press that never became a drag ends here. During a drag the flag stays set, and
        // endDrag clears it.
        if (m_tracking && !m_dragging)
            m_tracking = false;
        return false;
    }
    return false;
}

// ---- drawing

void ScrollView::collectDraws(DrawList& list, const AffineTransform& parentTransform, uint8_t parentOpacity,
    Color3B parentColor)
{
    if (!isVisible())
        return;
    const AffineTransform transform = parentTransform * getNodeToParentTransform();
    // The narrowed cull rectangle applies to this view's content alone; it is put back afterwards
    // so that later nodes in the list are not culled by it.
    const std::optional<Rect> outerCull = list.cullRect;
    if (m_clipping) {
        ClipRect::pushBegin(list, *this, transform);
        // Content outside the view is clipped away, so it is culled like content off screen.
        if (list.cullRect)
            list.cullRect = list.cullRect->intersection(transform.applyToRect(Rect(Vec2(), getContentSize())));
    }
    Widget::collectDraws(list, parentTransform, parentOpacity, parentColor);
    list.cullRect = outerCull;
    // The bars go over the content.
    if (m_scrollBar) {
        // Opacities multiply on a 0..255 scale: 128 under a parent of 128 gives 64.
        const auto opacity = static_cast<uint8_t>(getOpacity() * parentOpacity / 255);
        DrawCommand bars = makeCommand(transform, opacity, parentColor);
        bars.phase = kScrollBarPhase;
        list.commands.push_back(bars);
    }
    if (m_clipping)
        ClipRect::pushEnd(list, *this, transform);
}

void ScrollView::draw(Renderer& renderer, const DrawCommand& command)
{
    // The view has no image of its own, so a command not taken by ClipRect draws something only in
    // the scroll bar phase.
    if (ClipRect::draw(renderer, command, getContentSize()))
        return;
    if (command.phase == kScrollBarPhase)
        drawScrollBars(renderer, command);
}

void ScrollView::drawScrollBars(Renderer& renderer, const DrawCommand& command) const
{
    const Size view = getContentSize();
    const Size inner = m_inner->getContentSize();
    TextureQuad quad;
    DrawCommand bar = command;
    bar.color = { kScrollBarColor.r, kScrollBarColor.g, kScrollBarColor.b };
    bar.opacity = static_cast<uint8_t>(command.opacity * kScrollBarColor.a / 255);
    if (scrollsVertically() && inner.height > view.height) {
        // The bar's length is to the view as the view is to the content. A view 100 high over 200
        // gives a bar of 50; at 50 percent its top is at 75 and its bottom at 25.
        const float length = view.height * view.height / inner.height;
        const float top = view.height - (view.height - length) * getScrolledPercentVertical() / kFullPercent;
        quad.nodeRect = Rect(view.width - kScrollBarWidth, top - length, kScrollBarWidth, length);
        quad.draw(renderer, bar);
    }
    if (scrollsHorizontally() && inner.width > view.width) {
        const float length = view.width * view.width / inner.width;
        const float left = (view.width - length) * getScrolledPercentHorizontal() / kFullPercent;
        quad.nodeRect = Rect(left, 0, length, kScrollBarWidth);
        quad.draw(renderer, bar);
    }
}

} // namespace eng
