/*
 * Tests how a node orders and looks up its children, places itself, passes on opacity, and enters,
 * leaves and dies with the tree. Tests that draw or let time pass hang their nodes under the
 * fixture's scene and drive it frame by frame through the director; many others work on detached
 * nodes and read the result straight back. Order checks give nodes an integer tag, or layers a
 * colour, and compare the sequence that comes out. A recorder lent to the director is a local of
 * the test, so the renderer is set back to nullptr afterwards.
 */
#include "SceneFixture.h"

#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "tests/support/AllocationCount.h"

#include <algorithm>
#include <cmath>

using namespace eng;
using scenetest::SceneFixture;

namespace {

class NodeTest : public SceneFixture { };

// Reduces a child list to its tags, so an order can be written as plain numbers and a failed
// comparison shows which child is out of place.
std::vector<int> tagsOf(const std::vector<Node*>& nodes)
{
    std::vector<int> tags;
    for (const Node* n : nodes)
        tags.push_back(n->getTag());
    return tags;
}

// Compares within 1e-3, since sines, cosines and square roots leave small rounding errors that
// exact equality would reject.
void expectRectNear(const Rect& actual, const Rect& expected)
{
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3);
}

// Each tag is the index of arrival. The z values 2, 0, -1, 0, 2, -1 group as tags 2 and 5 at -1,
// then 1 and 3 at 0, then 0 and 4 at 2, with the earlier arrival first in each group. Sorting must
// not disturb getChildren, which stays in arrival order.
TEST_F(NodeTest, LocalZSortsWithStableArrivalOrder)
{
    Node* parent = Node::create();
    const int zs[] = { 2, 0, -1, 0, 2, -1 };
    for (int i = 0; i < 6; ++i)
        parent->addChild(Node::create(), zs[i], i);
    EXPECT_EQ(tagsOf(parent->getSortedChildren()), (std::vector<int> { 2, 5, 1, 3, 0, 4 }));
    EXPECT_EQ(tagsOf(parent->getChildren()), (std::vector<int> { 0, 1, 2, 3, 4, 5 }));
    // A z change after the list was read has to show in the next read: tag 0 goes from fifth place
    // to the front.
    parent->getChildByTag(0)->setLocalZOrder(-5);
    EXPECT_EQ(tagsOf(parent->getSortedChildren()), (std::vector<int> { 0, 2, 5, 1, 3, 4 }));
}

// Adds and removals in any order, interleaved with z changes and reads, keep both
// lists what a full sort of the survivors would give.
TEST_F(NodeTest, ChildListsStayOrderedThroughAddsRemovalsAndZChanges)
{
    // Builds the expected order from getChildren, so it holds only as long as that list is in
    // arrival order; the check for tags 10, 11 and 12 after the loop covers that part.
    const auto expectSorted = [](Node* parent) {
        std::vector<Node*> expected = parent->getChildren();
        std::stable_sort(expected.begin(), expected.end(),
            [](const Node* a, const Node* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
        EXPECT_EQ(tagsOf(parent->getSortedChildren()), tagsOf(expected));
    };
    // Mostly z 0 with a few others mixed in: child 0 gets -1, child 5 gets 1, and child 10 gets 10
    // % 3 - 1 = 0.
    const auto zFor = [](int i) { return i % 5 == 0 ? (i % 3) - 1 : 0; };
    const std::vector<std::vector<int>> removalOrders = {
        { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }, // oldest first
        { 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 }, // newest first
        { 5, 0, 9, 2, 7, 1, 8, 3, 6, 4 }, // scattered
    };
    for (const std::vector<int>& order : removalOrders) {
        Node* parent = Node::create();
        std::vector<Node*> children;
        for (int i = 0; i < 10; ++i) {
            children.push_back(Node::create());
            parent->addChild(children.back(), zFor(i), i);
        }
        expectSorted(parent);
        int next = 10;
        // Ten removals with an add at steps 1, 4 and 7, so tags 10, 11 and 12 arrive while the
        // original ten are leaving.
        for (std::size_t step = 0; step < order.size(); ++step) {
            parent->removeChild(children[static_cast<std::size_t>(order[step])]);
            if (step % 3 == 1) {
                parent->addChild(Node::create(), zFor(next), next);
                ++next;
            }
            // Child 10 arrived at step 1 and is in none of the removal orders, so it is there to
            // be moved to the front.
            if (step == 4)
                parent->getChildByTag(10)->setLocalZOrder(-3);
            // Reading on even steps alone lets the changes of an odd step wait, so a change can
            // meet a list that was just read or one with changes still pending.
            if (step % 2 == 0)
                expectSorted(parent);
        }
        EXPECT_EQ(tagsOf(parent->getChildren()), (std::vector<int> { 10, 11, 12 }));
        expectSorted(parent);
        EXPECT_EQ(parent->getChildrenCount(), 3u);
        // Emptying must clear the sorted list too, which was read just before and would otherwise
        // still hold the removed nodes.
        parent->removeAllChildren();
        EXPECT_TRUE(parent->getChildren().empty());
        EXPECT_TRUE(parent->getSortedChildren().empty());
    }
}

// The mine's way of digging out a whole map at once: each tile replaced by a new
// one of the same z below a child drawn on top, removals after the adds, and the
// order read only at the end.
TEST_F(NodeTest, ChildrenAddedBelowTheTopInBulkComeOutInZThenArrivalOrder)
{
    Node* parent = Node::create();
    std::vector<Node*> tiles;
    for (int i = 0; i < 40; ++i) {
        tiles.push_back(Node::create());
        parent->addChild(tiles.back(), 0, i);
    }
    parent->addChild(Node::create(), 5, 100);
    // This read brings the sorted list up to date before the bulk change, with the z 5 child at
    // its end.
    ASSERT_EQ(parent->getSortedChildren().back()->getTag(), 100);
    // Each even tile gives way to a node tagged 200 + i. The replacement for tile 20 has z -1
    // instead of 0, so 220 must come out first.
    for (int i = 0; i < 40; i += 2) {
        parent->addChild(Node::create(), i == 20 ? -1 : 0, 200 + i);
        parent->removeChild(tiles[static_cast<std::size_t>(i)]);
    }
    // After 220 come the odd tiles left from the first batch, then the new z 0 nodes because they
    // arrived later, and the z 5 child last.
    std::vector<int> expected { 220 };
    for (int i = 1; i < 40; i += 2)
        expected.push_back(i);
    for (int i = 0; i < 40; i += 2)
        if (i != 20)
            expected.push_back(200 + i);
    expected.push_back(100);
    EXPECT_EQ(tagsOf(parent->getSortedChildren()), expected);
    parent->removeChildByTag(100);
    expected.pop_back();
    EXPECT_EQ(tagsOf(parent->getSortedChildren()), expected);
}

TEST_F(NodeTest, GlobalZOverridesTreeOrderForDrawing)
{
    // Tree order: red (z 0) with a green child above it, then blue (z 1).
    LayerColor* red = LayerColor::create({ 255, 0, 0, 255 }, 10, 10);
    LayerColor* green = LayerColor::create({ 0, 255, 0, 255 }, 10, 10);
    LayerColor* blue = LayerColor::create({ 0, 0, 255, 255 }, 10, 10);
    LayerColor* hidden = LayerColor::create({ 9, 9, 9, 255 }, 10, 10);
    // A hidden layer adds no draw; if it did, the recorder would hold four colours instead of
    // three.
    hidden->setVisible(false);
    red->addChild(green);
    red->addChild(hidden);
    scene->addChild(red, 0);
    scene->addChild(blue, 1);
    scenetest::RecordingRenderer renderer;
    director().setRenderer(&renderer);

    director().step(scenetest::kFrame);
    ASSERT_EQ(renderer.colors.size(), 3u);
    EXPECT_EQ(renderer.colors[0].r, 255);
    EXPECT_EQ(renderer.colors[1].g, 255);
    EXPECT_EQ(renderer.colors[2].b, 255);

    // Now the global z decides: blue keeps 0 and is drawn first, green follows at 1000 and red
    // comes last at 1001, so a parent can end up above its own child.
    green->setGlobalZOrder(1000);
    red->setGlobalZOrder(1001);
    director().step(scenetest::kFrame);
    ASSERT_EQ(renderer.colors.size(), 3u);
    EXPECT_EQ(renderer.colors[0].b, 255);
    EXPECT_EQ(renderer.colors[1].g, 255);
    EXPECT_EQ(renderer.colors[2].r, 255);
    director().setRenderer(nullptr);
}

TEST_F(NodeTest, GlobalZSortKeepsTreeOrderAmongEqualsAndTakesNoBufferInASteadyFrame)
{
    // Tags are the tree order; each layer's red channel is its global z + 10.
    const float globalZs[] = { 0, 3, -2, 0, 3, 1, -2, 0, 1, 3, 0, -2 };
    std::vector<std::pair<float, int>> expected;
    for (int i = 0; i < 12; ++i) {
        // The offset of 10 keeps the red channel within an unsigned byte: a global z of -2 becomes
        // 8.
        LayerColor* layer = LayerColor::create({ static_cast<uint8_t>(globalZs[i] + 10), static_cast<uint8_t>(i), 0, 255 }, 4, 4);
        layer->setGlobalZOrder(globalZs[i]);
        scene->addChild(layer);
        expected.emplace_back(globalZs[i], i);
    }
    // The sort is stable, so equal z keeps arrival order: tags 2, 6, 11 at -2, then 0, 3, 7, 10 at
    // 0, 5 and 8 at 1, and 1, 4, 9 at 3.
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    scenetest::RecordingRenderer renderer;
    director().setRenderer(&renderer);
    director().step(scenetest::kFrame);
    ASSERT_EQ(renderer.colors.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(renderer.colors[i].r, expected[i].first + 10) << i;
        EXPECT_EQ(renderer.colors[i].g, expected[i].second) << i;
    }
    // Taken off before counting, so the recorder's own vector cannot show up as an allocation of
    // the frame.
    director().setRenderer(nullptr);

    // The order checks above have run by now, so a skip gives up the allocation count alone.
    if (!test::AllocationCount::available())
        GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    // One uncounted frame lets buffers settle after the renderer changed; the five counted ones
    // must then allocate nothing.
    director().step(scenetest::kFrame);
    test::AllocationCount::reset();
    test::AllocationCount::start();
    for (int i = 0; i < 5; ++i)
        director().step(scenetest::kFrame);
    EXPECT_EQ(test::AllocationCount::stop(), 0u);
}

// The anchor sits at (100, 100) and the box is the upright rectangle around the transformed
// corners. With a top-right anchor and scale 2 by 0.5 the size is 80 x 10, so the origin is (100 -
// 80, 100 - 10) = (20, 90). A clockwise quarter turn about the lower-left corner sends the width
// of 40 downwards, giving y 60 to 100. At 45 degrees about the centre each half side is (20 + 10)
// / sqrt(2), about 21.2.
TEST_F(NodeTest, BoundingBoxUnderAnchorScaleAndRotation)
{
    struct Case {
        const char* what;
        Vec2 anchor;
        float scaleX, scaleY, rotation;
        Rect expected;
    };
    // A 40 x 20 node at (100, 100).
    const Case cases[] = {
        { "lower-left anchor", { 0, 0 }, 1, 1, 0, { 100, 100, 40, 20 } },
        { "centre anchor", { 0.5f, 0.5f }, 1, 1, 0, { 80, 90, 40, 20 } },
        { "top-right anchor, scaled", { 1, 1 }, 2, 0.5f, 0, { 20, 90, 80, 10 } },
        { "centre, quarter turn", { 0.5f, 0.5f }, 1, 1, 90, { 90, 80, 20, 40 } },
        { "lower-left, quarter turn clockwise", { 0, 0 }, 1, 1, 90, { 100, 60, 20, 40 } },
        { "centre, eighth turn", { 0.5f, 0.5f }, 1, 1, 45, { 100 - 30 / std::sqrt(2.0f), 100 - 30 / std::sqrt(2.0f), 60 / std::sqrt(2.0f), 60 / std::sqrt(2.0f) } },
    };
    for (const Case& c : cases) {
        // Names the case in failure messages, which would otherwise point at the shared helper
        // without saying which row failed.
        SCOPED_TRACE(c.what);
        Node* node = Node::create();
        node->setContentSize({ 40, 20 });
        node->setPosition(100, 100);
        node->setAnchorPoint(c.anchor);
        node->setScale(c.scaleX, c.scaleY);
        node->setRotation(c.rotation);
        expectRectNear(node->getBoundingBox(), c.expected);
    }
}

TEST_F(NodeTest, ClockwiseRotationAndSpaceConversion)
{
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    Node* child = Node::create();
    child->setContentSize({ 10, 10 });
    child->setRotation(90);
    parent->addChild(child);
    scene->addChild(parent);
    // Clockwise quarter turn: the child's +x axis points down the screen.
    const Vec2 world = child->convertToWorldSpace({ 10, 0 });
    // The parent's scale turns the 10 units into 20, and they run down from (100, 50), so the
    // point lands at (100, 30).
    EXPECT_NEAR(world.x, 100, 1e-4);
    EXPECT_NEAR(world.y, 30, 1e-4);
    // The way back has to undo the parent's offset and scale as well as the child's turn.
    const Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 10, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
}

// Position names the lower-left corner while scaling works about the centre. The 100 x 50 layer at
// (10, 20) has its centre at (60, 45), so at scale 2 it spans 200 x 100 from (60 - 100, 45 - 50) =
// (-40, -5).
TEST_F(NodeTest, LayersArePlacedByCornerAndScaleAboutTheirCentre)
{
    LayerColor* layer = LayerColor::create({ 0, 0, 0, 255 }, 100, 50);
    layer->setPosition(10, 20);
    expectRectNear(layer->getBoundingBox(), { 10, 20, 100, 50 });
    layer->setScale(2);
    expectRectNear(layer->getBoundingBox(), { -40, -5, 200, 100 });
    Layer* full = Layer::create();
    EXPECT_EQ(full->getContentSize(), Size(scenetest::kWinWidth, scenetest::kWinHeight));
    full->setScale(0.5f);
    expectRectNear(full->getBoundingBox(), { 240, 160, 480, 320 });
}

TEST_F(NodeTest, ChildLookupByNameAndTagFindsTheFirstLiveChild)
{
    Node* parent = Node::create();
    Node* first = Node::create();
    Node* second = Node::create();
    parent->addChild(first, 0, "tile");
    parent->addChild(second, 0, "tile");
    // Tags are set after the children joined, so the lookup has to see values that change on an
    // attached child. Both share a name and a tag, and the earlier arrival wins.
    first->setTag(7);
    second->setTag(7);
    EXPECT_EQ(parent->getChildByName("tile"), first);
    EXPECT_EQ(parent->getChildByTag(7), first);
    parent->removeChild(first);
    EXPECT_EQ(parent->getChildByName("tile"), second);
    EXPECT_EQ(parent->getChildByTag(7), second);
    // Renaming an attached child must make the old name fail as well as the new one succeed.
    second->setName("other");
    EXPECT_EQ(parent->getChildByName("tile"), nullptr);
    EXPECT_EQ(parent->getChildByName("other"), second);
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(NodeTest, OpacityCascadesOnlyFromNodesThatEnableIt)
{
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(0);
    child->setOpacity(200);
    // The parent is fully transparent here, yet without cascading the child shows its own 200.
    EXPECT_EQ(child->getDisplayedOpacity(), 200);
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    // 200 * 128 / 255 is about 100.4, which comes out as 100.
    EXPECT_EQ(child->getDisplayedOpacity(), 100);
}

TEST_F(NodeTest, LifecycleFollowsTheTree)
{
    std::vector<std::string> calls;
    // Logs each call after the base class has handled it. The log pointer must be set before the
    // node joins a running tree, because onEnter writes through it at once.
    struct Probe : Node {
        std::vector<std::string>* calls { nullptr };
        std::string name;
        void onEnter() override { Node::onEnter(); calls->push_back(name + " enter"); }
        void onEnterTransitionDidFinish() override { Node::onEnterTransitionDidFinish(); calls->push_back(name + " finished"); }
        void onExit() override { Node::onExit(); calls->push_back(name + " exit"); }
        void cleanup() override { Node::cleanup(); calls->push_back(name + " cleanup"); }
    };
    auto* probe = new Probe();
    probe->calls = &calls;
    probe->name = "p";
    probe->autorelease();
    EXPECT_FALSE(probe->isRunning());
    scene->addChild(probe);
    EXPECT_TRUE(probe->isRunning());
    // Leaving without cleanup logs an exit and nothing more, and the node can join again; the
    // later removeFromParent logs a cleanup after the exit.
    probe->removeFromParentAndCleanup(false);
    EXPECT_FALSE(probe->isRunning());
    scene->addChild(probe);
    probe->removeFromParent();
    EXPECT_EQ(calls, (std::vector<std::string> { "p enter", "p finished", "p exit", "p enter", "p finished", "p exit", "p cleanup" }));
}

TEST_F(NodeTest, RemovalWithCleanupStopsTheSubtreesTimers)
{
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    int parentTicks = 0, childTicks = 0;
    parent->schedule([&](float) { ++parentTicks; }, "tick");
    child->schedule([&](float) { ++childTicks; }, "tick");
    frames(2);
    EXPECT_EQ(parentTicks, 2);
    EXPECT_EQ(childTicks, 2);

    parent->removeFromParentAndCleanup(false);
    scene->addChild(parent);
    frames(1);
    EXPECT_EQ(childTicks, 3) << "removal without cleanup keeps timers";

    // Held across the gap, because the scene does not own the parent between the removal and the
    // second add. Once it is back in the scene, the extra hold can go.
    parent->retain();
    parent->removeFromParent();
    scene->addChild(parent);
    parent->release();
    frames(2);
    // Cleanup dropped the timers of the whole subtree, and joining the scene again does not bring
    // them back, so both counts stay at 3.
    EXPECT_EQ(parentTicks, 3);
    EXPECT_EQ(childTicks, 3);
    EXPECT_FALSE(child->isScheduled("tick"));
}

TEST_F(NodeTest, NodeRemovingItselfInItsCallbackLivesToTheEndOfTheFrame)
{
    int destroyed = 0;
    auto* node = scenetest::Tracked<Node>::create(&destroyed);
    scene->addChild(node);
    // A frame runs before the removal, so the autorelease from creation is already settled and the
    // node's survival rests on the removal itself.
    frames(1);
    // Starts at -1 so that a callback that did not run cannot pass for one that saw 0
    // destructions.
    int destroyedInCallback = -1;
    node->scheduleOnce(
        [&](float) {
            node->removeFromParent();
            node->setTag(5); // still a live object
            destroyedInCallback = destroyed;
        },
        0, "bye");
    frames(1);
    EXPECT_EQ(destroyedInCallback, 0);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(NodeTest, ManyNamedChildrenStayFindable)
{
    Node* grid = Node::create();
    for (int i = 0; i < 1700; ++i)
        grid->addChild(Node::create(), 0, "Ground_tile" + std::to_string(i));
    // Until a child is removed, a tile's number is also its index in the child list.
    EXPECT_EQ(grid->getChildByName("Ground_tile1632"), grid->getChildren()[1632]);
    // Shifts the remaining indices down by one, which is why the last name is compared with back()
    // instead of index 1699.
    grid->removeChild(grid->getChildren()[0]);
    EXPECT_EQ(grid->getChildByName("Ground_tile0"), nullptr);
    EXPECT_EQ(grid->getChildByName("Ground_tile1699"), grid->getChildren().back());
}

} // namespace
