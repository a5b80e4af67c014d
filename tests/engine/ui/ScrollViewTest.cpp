/*
 * Exercises a scroll view as a window onto a larger inner container, moved by percents, by
 * position or by a finger. The common set-up shows 200 x 100 of 600 x 500, so there are 400 points
 * of travel on both axes and the top left rests at an offset of (0, -400). Most numbers below
 * follow from that: horizontal scrolling lowers x from 0, and vertical scrolling raises y from
 * -400 to 0. Timed scrolls need frames to be run, whereas jumps and drags act at once.
 */
#include "UiFixture.h"

#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"

#include <string>

using namespace eng;
using Type = Widget::TouchEventType;

namespace {

class ScrollViewTest : public uitest::UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        view = ScrollView::create();
        view->setContentSize({ 200, 100 });
        view->setInnerContainerSize({ 600, 500 });
        view->setPosition({ 100, 100 }); // shows 100..300 x 100..200
        scene->addChild(view);
    }
    ScrollView* view { nullptr };
};

TEST_F(ScrollViewTest, PercentsAreClampedAndRunFromTopLeft)
{
    view->setDirection(ScrollView::Direction::BOTH);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -400)); // the top-left shows first
    EXPECT_FLOAT_EQ(view->getScrolledPercentVertical(), 0);
    EXPECT_FLOAT_EQ(view->getScrolledPercentHorizontal(), 0);

    struct Case {
        Vec2 asked;
        Vec2 percent;
        Vec2 inner;
    };
    // An offset is (-400 * px, -400 + 400 * py) with px and py as fractions, so 50 and 25 percent
    // give (-200, -300). Values outside 0..100 are clamped per axis, before both the offset and
    // the percent read back.
    const Case cases[] = {
        { { 50, 25 }, { 50, 25 }, { -200, -300 } },
        { { 100, 100 }, { 100, 100 }, { -400, 0 } },
        { { 150, -20 }, { 100, 0 }, { -400, -400 } },
        { { -1, 250 }, { 0, 100 }, { 0, 0 } },
    };
    for (const Case& c : cases) {
        view->jumpToPercentBothDirection(c.asked);
        EXPECT_EQ(view->getScrolledPercentBothDirection(), c.percent) << c.asked.x << "," << c.asked.y;
        EXPECT_EQ(view->getInnerContainerPosition(), c.inner) << c.asked.x << "," << c.asked.y;
    }

    // No more content than view: always 0.
    view->setInnerContainerSize({ 50, 50 });
    // The inner container is never smaller than the view, so 50 x 50 becomes 200 x 100. That
    // leaves no travel to take a percent of.
    EXPECT_EQ(view->getInnerContainerSize(), Size(200, 100));
    view->jumpToPercentBothDirection({ 70, 70 });
    EXPECT_EQ(view->getScrolledPercentBothDirection(), Vec2(0, 0));
}

// Paging by percent reads the current percent back and adds a page: content
// that rests on a page must read that page's percent exactly, or the next page
// is never reached. The widths are ones whose offsets do not divide back evenly.
TEST_F(ScrollViewTest, ContentRestingOnAPercentReadsItBackExactly)
{
    struct Case {
        float pageWidth;
        int pages;
    };
    const Case cases[] = { { 123.456f, 5 }, { 777.77f, 7 }, { 548.8f, 3 } };
    for (const Case& c : cases) {
        ScrollView* pager = ScrollView::create();
        pager->setDirection(ScrollView::Direction::BOTH);
        pager->setContentSize({ c.pageWidth, c.pageWidth });
        pager->setInnerContainerSize({ c.pageWidth * static_cast<float>(c.pages), c.pageWidth * static_cast<float>(c.pages) });
        scene->addChild(pager);
        // The first page is at 0 and the last at 100, so five pages lie 25 percent apart.
        const float step = 100.0f / static_cast<float>(c.pages - 1);
        for (int page = 1; page < c.pages; ++page) {
            const float target = static_cast<float>(page) * step;
            pager->scrollToPercentHorizontal(target, 0.5f, true);
            // Long enough for the half-second scroll to finish, so the percent is read at rest.
            frames(40);
            // The comparison is exact on purpose; a tolerance would hide the rounding error that
            // paging cannot stand.
            EXPECT_EQ(pager->getScrolledPercentHorizontal(), target) << c.pageWidth << " page " << page;
            pager->jumpToPercentVertical(target);
            EXPECT_EQ(pager->getScrolledPercentVertical(), target) << c.pageWidth << " page " << page;
        }
        // Moved by other means, the percent is worked out from the offset again.
        pager->setInnerContainerPosition({ -c.pageWidth / 2, pager->getInnerContainerPosition().y });
        // Half a page out of (pages - 1) pages of travel is half a step. This percent is computed
        // from the offset, hence the tolerance, and it must not be the 100 remembered from the
        // last page.
        EXPECT_NEAR(pager->getScrolledPercentHorizontal(), step / 2, 1e-3f);
    }
}

TEST_F(ScrollViewTest, ScrollToPercentTakesItsTimeAndAttenuationLeadsEarly)
{
    ScrollView* plain = view;
    ScrollView* eased = ScrollView::create();
    eased->setContentSize({ 200, 100 });
    eased->setInnerContainerSize({ 200, 500 });
    scene->addChild(eased);

    plain->scrollToPercentVertical(100, 1, false);
    eased->scrollToPercentVertical(140, 1, true); // clamped to 100
    // About half of the one-second scroll: the plain one should be near the middle, while the
    // eased one has already covered clearly more.
    frames(31);
    EXPECT_TRUE(plain->isScrolling());
    const float plainHalf = plain->getScrolledPercentVertical();
    EXPECT_NEAR(plainHalf, 50, 2);
    EXPECT_GT(eased->getScrolledPercentVertical(), plainHalf + 20);
    // Together with the frames before, this runs past the full second, so both must have stopped
    // exactly at the end.
    frames(40);
    EXPECT_FALSE(plain->isScrolling());
    EXPECT_FLOAT_EQ(plain->getScrolledPercentVertical(), 100);
    EXPECT_FLOAT_EQ(eased->getScrolledPercentVertical(), 100);
}

TEST_F(ScrollViewTest, ChildrenLiveInTheInnerContainerAndMoveWithIt)
{
    Sprite* gem = Sprite::create("gem.png");
    gem->setPosition({ 50, 450 });
    view->addChild(gem, 0, 77);
    // Children added to the view are handed to its inner container, yet lookup by tag and the
    // child count on the view still find them.
    EXPECT_EQ(gem->getParent(), view->getInnerContainer());
    EXPECT_EQ(view->getChildByTag(77), gem);
    EXPECT_EQ(view->getChildrenCount(), 1u);
    // The point is the gem's lower-left corner: the view's 100, plus 50 across and 450 - 400 = 50
    // up, less 32 for the anchor.
    EXPECT_EQ(gem->convertToWorldSpace({}), Vec2(100 + 50 - 32, 100 + 50 - 32));

    view->setInnerContainerPosition({ -10, -300 });
    EXPECT_EQ(gem->convertToWorldSpace({}), Vec2(100 + 40 - 32, 100 + 150 - 32));
    view->removeChildByTag(77);
    EXPECT_EQ(view->getChildrenCount(), 0u);
    // Removing by tag touches the content only; the inner container itself must stay in place.
    EXPECT_EQ(view->getInnerContainer()->getParent(), view);
}

TEST_F(ScrollViewTest, ADragCancelsTheChildButtonAndScrolls)
{
    assets.writePng("Cell.png", 100, 40);
    Button* button = Button::create("Cell.png");
    button->setPosition({ 100, 460 }); // world centre (200, 160)
    std::vector<std::string> log;
    button->addTouchEventListener([&](Ref*, Type type) {
        // Indexed by the event's numeric value, so the order must match the enumeration.
        static const char* const names[] = { "began", "moved", "ended", "canceled" };
        log.push_back(names[static_cast<int>(type)]);
    });
    view->addChild(button);
    view->setSwallowTouches(false);

    // A short wobble is still a tap.
    touchDown({ 200, 160 });
    // A move of 6 stays under the drag threshold, so the button keeps the touch and the content
    // does not move.
    touchMove({ 200, 154 });
    touchUp({ 200, 154 });
    EXPECT_EQ(log, (std::vector<std::string> { "began", "moved", "ended" }));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -400));

    log.clear();
    drag({ 200, 160 }, { 200, 190 });
    EXPECT_EQ(log, (std::vector<std::string> { "began", "moved", "canceled" })); // the first step is under the threshold
    // The content follows the full 30 points of the drag, including the part before the threshold
    // was passed. The button therefore ends up under the finger.
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -370));
    EXPECT_EQ(button->convertToWorldSpace(button->getAnchorPointInPoints()), Vec2(200, 190));

    // A child scrolled out of the view takes no touch there.
    log.clear();
    // The drag left the content at -370; the world position given for the button below relies on
    // -400.
    view->jumpToTop();
    button->setPosition({ 100, 300 }); // world centre (200, 0), below the view
    tap({ 200, 0 });
    EXPECT_TRUE(log.empty());
}

TEST_F(ScrollViewTest, EdgesStopTheContentOrBounceBack)
{
    struct Case {
        bool bounce;
        float whileHeld;
    };
    // The finger goes 50 points down while the content is already at its top. Without bounce the
    // content stays at -400; with bounce it gives way by half of that, to -425, and must be back
    // after the release.
    for (const Case c : { Case { false, -400 }, Case { true, -425 } }) {
        view->jumpToTop();
        view->setBounceEnabled(c.bounce);
        touchDown({ 200, 150 });
        // Going past the threshold by 25, whatever its value, makes sure the touch has become a
        // drag before the last move.
        touchMove({ 200, 150 - 25 - ScrollView::kDragThreshold });
        touchMove({ 200, 100.0f });
        EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, c.whileHeld) << c.bounce;
        touchUp({ 200, 100 });
        frames(30);
        EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -400) << c.bounce;
    }
    // Disabled, it neither scrolls nor takes touches.
    view->setEnabled(false);
    // An upward drag from the top would bring an enabled view to -360, so staying at -400 shows
    // the touch was ignored.
    drag({ 200, 150 }, { 200, 190 });
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -400);
}

} // namespace

namespace {

TEST_F(ScrollViewTest, DrawsItsContentInsideAClipOfTheViewWithTheBarOnTop)
{
    view->addChild(LayerColor::create({ 200, 0, 0, 255 }, 600, 500));
    uitest::CapturingRenderer renderer;
    view->visit(renderer);
    EXPECT_EQ(renderer.clipCalls, (std::vector<std::string> { "stencil", "content", "end" }));
    ASSERT_EQ(renderer.batches.size(), 3u); // the view's rectangle, the content, the vertical bar
    // The stencil rectangle ends at the view's position plus its size: 100 + 200 and 100 + 100.
    EXPECT_EQ(renderer.batches[0].vertices[3].position, Vec2(300, 200));
    EXPECT_EQ(renderer.batches[1].vertices[0].color, Color4B(200, 0, 0, 255));

    view->setClippingEnabled(false);
    view->setScrollBarEnabled(false);
    // The same renderer goes on collecting, so with clipping and bar switched off this visit adds
    // just the content: 3 + 1 batches.
    view->visit(renderer);
    EXPECT_EQ(renderer.clipCalls.size(), 3u); // nothing new
    EXPECT_EQ(renderer.batches.size(), 4u);
}

} // namespace
