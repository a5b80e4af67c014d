/*
 * Tests who receives a touch, in what order, and who is told when a touch is cut short. The
 * fixture's helpers build widgets and listeners that append a line to a shared log, tests feed
 * presses, moves and releases to the director's touch dispatcher and run frames, and the log is
 * then compared as a whole, so a missing, extra or misplaced call fails. Receivers are asked from
 * the top of the drawing order down until one that swallows claims the touch. Later tests remove
 * nodes or change scenes while touches are live and check that each claim is cancelled in time.
 */
#include "SceneFixture.h"

#include "engine/scene/TouchListener.h"
#include "engine/scene/TransitionFade.h"
#include "engine/scene/Widget.h"

#include <string>

using namespace eng;
using scenetest::SceneFixture;
using Type = Widget::TouchEventType;

namespace {

// Indexes the table by the enum's value, so the names must stay in the order the enum declares.
// Widgets log "canceled" and listeners "cancelled", and expected logs must keep the two spellings
// apart.
const char* nameOf(Type type)
{
    static const char* const names[] = { "began", "moved", "ended", "canceled" };
    return names[static_cast<int>(type)];
}

class TouchTest : public SceneFixture {
protected:
    // Adds a touchable widget that logs its name and the phase of each event. Without a parent it
    // goes under the current scene member, so a test that changes scenes has to keep that member
    // up to date.
    Widget* addWidget(const std::string& name, Rect rect, Node* parent = nullptr, int z = 0)
    {
        Widget* widget = Widget::create();
        widget->setContentSize(rect.size);
        widget->setPosition(rect.origin);
        widget->setTouchEnabled(true);
        widget->addTouchEventListener(
            [this, name](Ref*, Type type) { log.push_back(name + " " + nameOf(type)); });
        (parent ? parent : scene)->addChild(widget, z);
        return widget;
    }
    // Claim is what the listener answers to a press, wherever it lands; swallow decides whether
    // receivers below are still asked after a claim. No move handler is set, so moves leave no
    // trace in the log.
    TouchListener* addListener(const std::string& name, Node* node, bool claim, bool swallow)
    {
        TouchListener* listener = TouchListener::create();
        listener->setSwallowTouches(swallow);
        listener->onTouchBegan = [this, name, claim](Touch*) {
            log.push_back(name + " began");
            return claim;
        };
        listener->onTouchEnded = [this, name](Touch*) { log.push_back(name + " ended"); };
        listener->onTouchCancelled = [this, name](Touch*) { log.push_back(name + " cancelled"); };
        node->addTouchListener(listener);
        return listener;
    }
    // Runs a frame after the press and after the release, so the handlers of both have run by the
    // time it returns. The two points may differ, to release somewhere other than the press.
    void tap(Vec2 down, Vec2 up, int id = 1)
    {
        auto& touches = director().getTouchDispatcher();
        touches.touchBegan(id, down);
        frames(1);
        touches.touchEnded(id, up);
        frames(1);
    }

    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(TouchTest, TransparentFullWindowBlockerSwallowsEveryTouch)
{
    addWidget("button", { 100, 100, 50, 50 });
    Widget* blocker = addWidget("blocker", { 0, 0, scenetest::kWinWidth, scenetest::kWinHeight });
    // The blocker was added last and so lies on top. Zero opacity hides it from view but must not
    // let touches through to the button.
    blocker->setOpacity(0);
    tap({ 120, 120 }, { 120, 120 });
    EXPECT_EQ(log, (Log { "blocker began", "blocker ended" }));
}

TEST_F(TouchTest, WidgetHitsNeedVisibleAncestorsAndEnabledWidgets)
{
    struct Case {
        const char* what;
        bool parentVisible, enabled, touchEnabled;
        bool hit;
    };
    const Case cases[] = {
        { "all on", true, true, true, true },
        { "invisible parent", false, true, true, false },
        { "disabled", true, false, true, false },
        { "touch disabled", true, true, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        Node* parent = Node::create();
        scene->addChild(parent);
        Widget* widget = addWidget("w", { 0, 0, 50, 50 }, parent);
        // Set on the parent alone: the widget itself stays visible, so a miss here shows that
        // ancestors are checked.
        parent->setVisible(c.parentVisible);
        widget->setEnabled(c.enabled);
        widget->setTouchEnabled(c.touchEnabled);
        tap({ 50, 50 }, { 50, 50 }); // the corner counts as inside
        EXPECT_EQ(!log.empty(), c.hit);
        // Clears the way for the next case, whose log would otherwise also catch this widget.
        parent->removeFromParent();
    }
}

// A third has no exact float, so a corner taken back into the widget's own space can land a hair
// past 40 or 20. The hit test must allow for that and still refuse a point 0.01 outside. The
// scaled corner is at (100 + 13.33, 100 + 6.67); after a half turn the widget covers x 60 to 100
// and y 80 to 100.
TEST_F(TouchTest, EdgesOfATurnedOrScaledWidgetCountAsInside)
{
    struct Case {
        const char* what;
        float rotation, scale;
        Vec2 point;
        bool hit;
    };
    // A 40 x 20 widget in a container at (100, 100); a quarter turn clockwise puts
    // it over x 100..120, y 60..100.
    const Case cases[] = {
        { "turned, far corner", 90, 1, { 120, 60 }, true },
        { "turned, near corner", 90, 1, { 100, 100 }, true },
        { "turned, just outside", 90, 1, { 120.01f, 60 }, false },
        { "half turn, corner", 180, 1, { 60, 80 }, true },
        { "scaled by a third, corner", 0, 1.0f / 3, { 100 + 40.0f / 3, 100 + 20.0f / 3 }, true },
        { "scaled by a third, just outside", 0, 1.0f / 3, { 100 + 40.0f / 3 + 0.01f, 100 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        Node* container = Node::create();
        container->setPosition(100, 100);
        container->setRotation(c.rotation);
        container->setScale(c.scale);
        scene->addChild(container);
        // The widget keeps a plain rectangle; the turn and scale reach it through the container.
        addWidget("w", { 0, 0, 40, 20 }, container);
        tap(c.point, c.point);
        EXPECT_EQ(!log.empty(), c.hit);
        container->removeFromParent();
    }
}

TEST_F(TouchTest, ReleaseInsideEndsAndOutsideCancels)
{
    Widget* widget = addWidget("w", { 125, 125, 50, 50 });
    widget->setAnchorPoint({ 0.5f, 0.5f });
    widget->setScale(2); // hit test on the transformed rectangle: 75..175
    // Unscaled, the widget would cover 100 to 150 and miss both 80 and 170. Scaled, the first tap
    // starts and ends inside, while the second is released at 180, past the edge at 175.
    tap({ 80, 80 }, { 170, 170 });
    tap({ 80, 80 }, { 180, 180 });
    EXPECT_EQ(log, (Log { "w began", "w ended", "w began", "w canceled" }));
}

// Pressing again with id 1 before its release ends the first touch: both claimers are cancelled,
// in the order they claimed, before the new press is offered to anyone. The release then belongs
// to the second press alone.
TEST_F(TouchTest, SecondPressWithALiveIdCancelsTheFirst)
{
    addWidget("w", { 0, 0, 50, 50 });
    Node* above = Node::create();
    scene->addChild(above, 1);
    // Claims without swallowing, so that the widget below holds the same touch and two claims have
    // to be cancelled.
    addListener("l", above, true, false);
    auto& touches = director().getTouchDispatcher();
    touches.touchBegan(1, { 10, 10 });
    frames(1);
    touches.touchBegan(1, { 20, 20 });
    touches.touchEnded(1, { 20, 20 });
    frames(1);
    EXPECT_EQ(log,
        (Log { "l began", "w began", "l cancelled", "w canceled", "l began", "w began", "l ended", "w ended" }));
    EXPECT_EQ(touches.getActiveTouchCount(), 0u);
}

TEST_F(TouchTest, GlobalZOverridesTreeOrderForTouches)
{
    Widget* high = addWidget("panel", { 0, 0, 100, 100 });
    Widget* blocker = addWidget("blocker", { 0, 0, 100, 100 });
    // In tree order the blocker, added later, would be on top. The higher global z puts the panel
    // first, and the panel swallows the touch.
    high->setGlobalZOrder(1001);
    blocker->setGlobalZOrder(1000);
    tap({ 10, 10 }, { 10, 10 });
    EXPECT_EQ(log, (Log { "panel began", "panel ended" }));
}

TEST_F(TouchTest, NonSwallowingListenerLetsLowerReceiversClaimToo)
{
    // Order from the top: the listener's node (z 2), the widget (z 1), the swallowing listener (z 0).
    Node* top = Node::create();
    scene->addChild(top, 2);
    addListener("grid", top, true, false);
    addWidget("arrow", { 0, 0, 50, 50 }, nullptr, 1);
    Node* bottom = Node::create();
    scene->addChild(bottom, 0);
    addListener("bottom", bottom, true, true);

    tap({ 10, 10 }, { 10, 10 });
    // The grid claims but lets the touch pass; the arrow claims and swallows it, so the bottom
    // listener is not asked.
    EXPECT_EQ(log, (Log { "grid began", "arrow began", "grid ended", "arrow ended" }));
    log.clear();
    tap({ 300, 300 }, { 300, 300 }); // misses the widget
    EXPECT_EQ(log, (Log { "grid began", "bottom began", "grid ended", "bottom ended" }));
}

TEST_F(TouchTest, ListenerThatDeclinesOrSwallowsDecidesWhoIsAskedNext)
{
    Node* top = Node::create();
    scene->addChild(top, 2);
    // Set to swallow but answering false: swallowing counts only together with a claim, so the
    // widget below still gets the touch, and the listener hears no end.
    TouchListener* listener = addListener("top", top, false, true);
    addWidget("w", { 0, 0, 50, 50 });
    tap({ 10, 10 }, { 10, 10 });
    EXPECT_EQ(log, (Log { "top began", "w began", "w ended" }));
    log.clear();
    // The same listener now claims, and its swallow setting keeps the widget from being asked.
    listener->onTouchBegan = [this](Touch*) {
        log.push_back("top claims");
        return true;
    };
    tap({ 10, 10 }, { 10, 10 });
    EXPECT_EQ(log, (Log { "top claims", "top ended" }));
}

TEST_F(TouchTest, WidgetRemovedOrDisabledMidTouchIsCancelledOnce)
{
    for (bool remove : { true, false }) {
        SCOPED_TRACE(remove ? "removed" : "disabled");
        log.clear();
        // Held by the test, because the widget is still used after it has been removed from the
        // scene.
        RefPtr<Widget> widget = addWidget("w", { 0, 0, 50, 50 });
        auto& touches = director().getTouchDispatcher();
        touches.touchBegan(1, { 10, 10 });
        frames(1);
        if (remove)
            widget->removeFromParent();
        else
            widget->setEnabled(false);
        // The claim is already lost, so neither this move nor the release may reach the widget or
        // cancel it a second time.
        touches.touchMoved(1, { 12, 12 });
        touches.touchEnded(1, { 12, 12 });
        frames(1);
        EXPECT_EQ(log, (Log { "w began", "w canceled" }));
        EXPECT_EQ(touches.getActiveTouchCount(), 0u);
        widget->removeFromParent();
    }
}

TEST_F(TouchTest, WidgetRemovingItselfInItsHandlerIsFreedAtTheFrameEnd)
{
    int destroyed = 0;
    auto* widget = scenetest::Tracked<Widget>::create(&destroyed);
    widget->setContentSize({ 50, 50 });
    widget->setTouchEnabled(true);
    scene->addChild(widget);
    // Starts at -1 so that a handler that did not run cannot be taken for one that saw no
    // destruction.
    int destroyedInHandler = -1;
    widget->addTouchEventListener([&](Ref* sender, Type type) {
        // The press arrives here as well; removing the widget then would end the touch before its
        // release.
        if (type != Type::ENDED)
            return;
        static_cast<Node*>(sender)->removeFromParent();
        destroyedInHandler = destroyed;
    });
    tap({ 10, 10 }, { 10, 10 });
    // The widget outlives its own handler, even though it took itself out of the tree there, and
    // is gone once the frame is over.
    EXPECT_EQ(destroyedInHandler, 0);
    EXPECT_EQ(destroyed, 1);
}

// An ancestor that takes a touch over after a drag, as a scroll view does.
struct Dragger : Widget {
    static Dragger* create()
    {
        auto* dragger = new Dragger();
        dragger->init();
        dragger->autorelease();
        return dragger;
    }
    // Asked about touches held by a descendant. Answering true takes the touch over, here at the
    // first move more than 10 units from where the press began.
    bool interceptTouchEvent(TouchEventType type, Widget*, Touch* touch) override
    {
        return type == TouchEventType::MOVED && touch->getLocation().distance(touch->getStartLocation()) > 10;
    }
    void onTouchMoved(Touch*) override { ++moves; }
    void onTouchEnded(Touch*) override { ++ends; }
    int moves { 0 };
    int ends { 0 };
};

TEST_F(TouchTest, AncestorTakesOverADraggedTouchAndTheChildIsCancelled)
{
    Dragger* scroller = Dragger::create();
    scroller->setContentSize({ 200, 200 });
    scroller->setTouchEnabled(true);
    scroller->setSwallowTouches(false);
    scene->addChild(scroller);
    addWidget("cell", { 0, 0, 50, 50 }, scroller);
    auto& touches = director().getTouchDispatcher();
    // The move to 15 is 5 units from the start and goes to the cell. The move to 40 is 30 units
    // away, so the cell is cancelled and that same move goes to the scroller, as do the move to 60
    // and the release: two moves and one end.
    touches.touchBegan(1, { 10, 10 });
    touches.touchMoved(1, { 15, 10 });
    touches.touchMoved(1, { 40, 10 });
    touches.touchMoved(1, { 60, 10 });
    touches.touchEnded(1, { 60, 10 });
    frames(1);
    EXPECT_EQ(log, (Log { "cell began", "cell moved", "cell canceled" }));
    EXPECT_EQ(scroller->moves, 2);
    EXPECT_EQ(scroller->ends, 1);
}

TEST_F(TouchTest, FramePixelsBecomeDesignCoordinatesWithYUp)
{
    GLView* view = director().getOpenGLView();
    const Vec2 point = view->convertFramePoint({ 192, 128 }); // frame 1920 x 1280, design 960 x 640
    EXPECT_FLOAT_EQ(point.x, 96);
    // Frame y counts down from the top: 128 pixels are 64 design units, and 640 - 64 = 576 from
    // the bottom.
    EXPECT_FLOAT_EQ(point.y, 576);
    EXPECT_EQ(director().getVisibleSize(), Size(scenetest::kWinWidth, scenetest::kWinHeight));
    EXPECT_EQ(director().getVisibleOrigin(), Vec2());
}

// A node that says when it leaves the running tree.
struct ExitLogger : Node {
    static ExitLogger* create(std::vector<std::string>* log, std::string name)
    {
        auto* node = new ExitLogger();
        node->init();
        node->autorelease();
        node->log = log;
        node->name = std::move(name);
        return node;
    }
    // Logs before the base class handles the exit, so a cancel entry ahead of this one came while
    // the node was still running.
    void onExit() override
    {
        log->push_back(name + " exit");
        Node::onExit();
    }
    std::vector<std::string>* log { nullptr };
    std::string name;
};

// Runs once with a plain replacement and once with a fade. Either way the touch held in the old
// scene must be cancelled in the first frame after the change, while its nodes still run and none
// has been destroyed.
TEST_F(TouchTest, ASceneChangeCancelsTheOldScenesTouchesWhileItIsAliveAndLeaving)
{
    for (bool transition : { false, true }) {
        SCOPED_TRACE(transition ? "transition" : "direct");
        log.clear();
        // The old scene holds nothing else: only the touch claims keep its nodes.
        Scene* old = Scene::create();
        director().replaceScene(old);
        frames(1);
        scene = old;
        ExitLogger* holder = ExitLogger::create(&log, "holder");
        old->addChild(holder);
        Widget* widget = addWidget("w", { 0, 0, 50, 50 }, holder);
        // Lets the touch pass on to the listener on the holder, so that a widget and a listener
        // both hold a claim.
        widget->setSwallowTouches(false);
        addListener("l", holder, true, false);
        int destroyed = 0;
        auto* tracked = scenetest::Tracked<Node>::create(&destroyed);
        holder->addChild(tracked);
        bool leavingAtCancel = false;
        // Takes the place of the handler set by addWidget, so it has to write the log entries
        // itself.
        widget->addTouchEventListener([&](Ref* sender, Type type) {
            log.push_back(std::string("w ") + nameOf(type));
            // Looks at the state from inside the cancel: the scene is on its way out, nothing in
            // it has been destroyed, and the widget is still running.
            if (type == Type::CANCELED)
                leavingAtCancel = director().isLeaving(static_cast<Node*>(sender)) && destroyed == 0
                    && static_cast<Node*>(sender)->isRunning();
        });
        auto& touches = director().getTouchDispatcher();
        touches.touchBegan(1, { 10, 10 });
        frames(1);
        ASSERT_EQ(log, (Log { "w began", "l began" }));

        Scene* next = Scene::create();
        director().replaceScene(transition ? static_cast<Scene*>(TransitionFade::create(0.1f, next)) : next);
        frames(1);
        EXPECT_EQ(log.at(2), "w canceled");
        EXPECT_EQ(log.at(3), "l cancelled");
        EXPECT_TRUE(leavingAtCancel);
        EXPECT_EQ(touches.getActiveTouchCount(), 0u);
        // The fade lasts 0.1 seconds, about 6 frames, so 10 are enough for it to finish and for
        // the old scene to be freed.
        frames(10);
        ASSERT_EQ(director().getRunningScene(), next);
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(log.back(), "holder exit");
        // The finger lifted on the new scene reaches no one.
        const std::size_t heard = log.size();
        touches.touchEnded(1, { 10, 10 });
        frames(1);
        EXPECT_EQ(log.size(), heard);
        // The old scene is gone, so the member moves on to the live one before the next pass.
        scene = next;
    }
}

TEST_F(TouchTest, ARemovalCancelsTheClaimsInsideItWithinTheRemoval)
{
    struct Case {
        const char* what;
        bool removeParent;
    };
    for (const Case& c : { Case { "the claimers' node", false }, Case { "an ancestor", true } }) {
        SCOPED_TRACE(c.what);
        log.clear();
        // Held by the test, since the second case removes it from the scene and it is used again
        // at the end of the pass.
        RefPtr<Node> parent = Node::create();
        scene->addChild(parent);
        ExitLogger* box = ExitLogger::create(&log, "box");
        parent->addChild(box);
        addWidget("w", { 0, 0, 50, 50 }, box)->setSwallowTouches(false);
        addListener("l", box, true, false);
        // A claimer outside the removed subtree keeps the touch.
        addListener("outside", scene, true, false);
        auto& touches = director().getTouchDispatcher();
        touches.touchBegan(1, { 10, 10 });
        frames(1);
        ASSERT_EQ(log, (Log { "w began", "l began", "outside began" }));
        log.clear();
        (c.removeParent ? parent.get() : static_cast<Node*>(box))->removeFromParent();
        // Told before the node left, not at the next event.
        EXPECT_EQ(log, (Log { "w canceled", "l cancelled", "box exit" }));
        // Just the outside listener still holds the touch. It logs no moves, so the release adds
        // the one new entry.
        touches.touchMoved(1, { 12, 12 });
        touches.touchEnded(1, { 12, 12 });
        frames(1);
        EXPECT_EQ(log, (Log { "w canceled", "l cancelled", "box exit", "outside ended" }));
        parent->removeFromParent();
        // The outside listener sits on the scene, which lives through both passes; left there, it
        // would log twice in the second.
        scene->removeAllTouchListeners();
    }
}

TEST_F(TouchTest, ACancelHandlerThatRemovesNodesItselfIsSafe)
{
    // Two fingers on one panel: the first's cancel removes the dragged picture and
    // the whole panel, which holds the second finger's claim as well.
    Node* panel = Node::create();
    scene->addChild(panel);
    // Held so that its parent can still be checked after the handler has removed it.
    RefPtr<Node> picture = Node::create();
    panel->addChild(picture);
    Node* lower = Node::create();
    panel->addChild(lower);
    addWidget("button", { 100, 0, 50, 50 }, panel);
    TouchListener* drag = TouchListener::create();
    // Claims the first finger at x 10 and would refuse the second at x 120, which belongs to the
    // button. It logs nothing on a press, so the log starts with the button alone.
    drag->onTouchBegan = [](Touch* touch) { return touch->getLocation().x < 50; };
    drag->onTouchCancelled = [&](Touch*) {
        log.push_back("drag cancelled");
        picture->removeFromParent();
        panel->removeFromParent();
    };
    drag->onTouchEnded = [&](Touch*) { log.push_back("drag ended"); };
    lower->addTouchListener(drag);
    auto& touches = director().getTouchDispatcher();
    touches.touchBegan(1, { 10, 10 });
    touches.touchBegan(2, { 120, 10 });
    frames(1);
    ASSERT_EQ(log, (Log { "button began" }));
    // Sets off a removal within a removal: the drag's cancel takes out the panel while its child
    // is still being removed, and that in turn cancels the button's touch. Both cancels must be in
    // the log by the time this call returns.
    lower->removeFromParent();
    EXPECT_EQ(log, (Log { "button began", "drag cancelled", "button canceled" }));
    EXPECT_EQ(picture->getParent(), nullptr);
    EXPECT_EQ(touches.getActiveTouchCount(), 0u);
    // Neither finger has a claim left, so the releases add nothing to the three entries.
    touches.touchEnded(1, { 10, 10 });
    touches.touchEnded(2, { 120, 10 });
    frames(1);
    EXPECT_EQ(log.size(), 3u);
}

} // namespace
