/*
 * Steps actions on nodes in a live scene and checks both the state they leave and the frame in
 * which they finish. Many tests place a node with addNode, start actions and let frames run,
 * relying on the rule that the first frame only starts an action and its time passes from the
 * second. Others cover ownership: a node removed in the middle of its own sequence, a target kept
 * alive by its action, and the allocations a composite makes. The easing curves are also checked
 * on their own as plain functions.
 */
#include "SceneFixture.h"

#include "engine/scene/Blink.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/EaseBounceIn.h"
#include "engine/scene/EaseBounceOut.h"
#include "engine/scene/EaseElasticOut.h"
#include "engine/scene/EaseIn.h"
#include "engine/scene/EaseInOut.h"
#include "engine/scene/EaseOut.h"
#include "engine/scene/Easing.h"
#include "engine/scene/FadeIn.h"
#include "engine/scene/FadeOut.h"
#include "engine/scene/Hide.h"
#include "engine/scene/JumpBy.h"
#include "engine/scene/JumpTo.h"
#include "engine/scene/MoveBy.h"
#include "engine/scene/MoveTo.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Repeat.h"
#include "engine/scene/RepeatForever.h"
#include "engine/scene/RotateBy.h"
#include "engine/scene/RotateTo.h"
#include "engine/scene/ScaleBy.h"
#include "engine/scene/ScaleTo.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Show.h"
#include "engine/scene/Spawn.h"
#include "engine/scene/TargetedAction.h"
#include "engine/scene/TintTo.h"

#include "tests/support/AllocationCount.h"

#include <functional>

using namespace eng;
using scenetest::SceneFixture;

namespace {

class ActionTest : public SceneFixture {
protected:
    Node* addNode()
    {
        Node* node = Node::create();
        // A start away from the origin tells a relative move from an absolute one: moving by { 10,
        // -20 } ends at (110, 80).
        node->setPosition(100, 100);
        scene->addChild(node);
        return node;
    }
    // Frames stepped until the node has no running action (the first one only starts it).
    int runToEnd(Node* node, int limit = 1000)
    {
        int count = 0;
        // The limit ends the loop for an action that never finishes, and the count returned is
        // then the limit itself. An action of 0.1 s gives 7: six frames of 1/60 s and the starting
        // one.
        while (node->getNumberOfRunningActions() > 0 && count < limit) {
            frames(1);
            ++count;
        }
        return count;
    }
};

TEST_F(ActionTest, EachKindEndsInItsExactStateAtItsTime)
{
    struct Case {
        const char* what;
        // A factory rather than a ready action: the release pool lets go of unowned objects as
        // frames pass, so an action built up front would be gone before its case came up.
        std::function<Action*()> make;
        std::function<void(Node*)> prepare;
        std::function<void(Node*)> check;
        int frames; // 1 starting frame + whole frames of 1/60 s covering the duration
    };
    const auto none = [](Node*) {};
    // End values are compared exactly, so an action has to land on its target in its last step and
    // leave no rounding behind. Relative kinds build on what prepare set: scale 3 by 0.5 gives
    // 1.5, and rotation 10 by 370 gives 380 without wrapping. The composites follow their parts: a
    // sequence adds the durations, while a spawn lasts as long as its longest part.
    const Case cases[] = {
        { "move to", [] { return MoveTo::create(0.1f, { 200, 50 }); }, none,
            [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(200, 50)); }, 7 },
        { "move by", [] { return MoveBy::create(0.1f, { 10, -20 }); }, none,
            [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(110, 80)); }, 7 },
        { "jump by", [] { return JumpBy::create(0.1f, { 30, 0 }, 50, 2); }, none,
            [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(130, 100)); }, 7 },
        { "jump to", [] { return JumpTo::create(0.1f, { 0, 0 }, 50, 1); }, none,
            [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0, 0)); }, 7 },
        { "scale to", [] { return ScaleTo::create(0.1f, 2, 3); }, none,
            [](Node* n) { EXPECT_EQ(n->getScaleX(), 2); EXPECT_EQ(n->getScaleY(), 3); }, 7 },
        { "scale by", [] { return ScaleBy::create(0.1f, 0.5f); }, [](Node* n) { n->setScale(3); },
            [](Node* n) { EXPECT_EQ(n->getScale(), 1.5f); }, 7 },
        { "rotate to", [] { return RotateTo::create(0.1f, -30); }, none,
            [](Node* n) { EXPECT_EQ(n->getRotation(), -30); }, 7 },
        { "rotate by", [] { return RotateBy::create(0.1f, 370); }, [](Node* n) { n->setRotation(10); },
            [](Node* n) { EXPECT_EQ(n->getRotation(), 380); }, 7 },
        { "fade out", [] { return FadeOut::create(0.1f); }, none, [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }, 7 },
        { "fade in", [] { return FadeIn::create(0.1f); }, [](Node* n) { n->setOpacity(0); },
            [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }, 7 },
        { "fade to", [] { return FadeTo::create(0.1f, 100); }, none, [](Node* n) { EXPECT_EQ(n->getOpacity(), 100); }, 7 },
        { "tint to", [] { return TintTo::create(0.1f, { 10, 20, 30 }); }, none,
            [](Node* n) { EXPECT_EQ(n->getColor(), Color3B({ 10, 20, 30 })); }, 7 },
        { "blink restores visibility", [] { return Blink::create(0.1f, 3); }, none,
            [](Node* n) { EXPECT_TRUE(n->isVisible()); }, 7 },
        { "delay", [] { return DelayTime::create(0.5f); }, none, none, 31 },
        { "sequence", [] { return Sequence::create({ MoveBy::create(0.1f, { 10, 0 }), MoveBy::create(0.1f, { 0, 10 }) }); },
            none, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(110, 110)); }, 13 },
        { "spawn", [] { return Spawn::create({ MoveBy::create(0.1f, { 10, 0 }), ScaleTo::create(0.2f, 2) }); }, none,
            [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(110, 100)); EXPECT_EQ(n->getScale(), 2); }, 13 },
        { "repeat", [] { return Repeat::create(MoveBy::create(0.05f, { 1, 0 }), 4); }, none,
            [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(104, 100)); }, 13 },
        { "show", [] { return Show::create(); }, [](Node* n) { n->setVisible(false); },
            [](Node* n) { EXPECT_TRUE(n->isVisible()); }, 1 },
        { "hide", [] { return Hide::create(); }, none, [](Node* n) { EXPECT_FALSE(n->isVisible()); }, 1 },
        { "remove self", [] { return RemoveSelf::create(); }, none, [](Node* n) { EXPECT_EQ(n->getParent(), nullptr); }, 1 },
        { "bounce in", [] { return EaseBounceIn::create(MoveTo::create(0.1f, { 7, 9 })); }, none,
            [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(7, 9)); }, 7 },
        { "bounce out", [] { return EaseBounceOut::create(MoveTo::create(0.3f, { 0, 0 })); }, none,
            [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0, 0)); }, 19 },
        { "elastic out over a sequence",
            [] { return EaseElasticOut::create(Sequence::create({ ScaleTo::create(0.5f, 2, 2.2f), ScaleTo::create(0.2f, 1) }), 0.3f); },
            none, [](Node* n) { EXPECT_EQ(n->getScale(), 1); }, 43 },
        { "ease in", [] { return EaseIn::create(RotateTo::create(0.1f, 90), 2); }, none,
            [](Node* n) { EXPECT_EQ(n->getRotation(), 90); }, 7 },
        { "ease out", [] { return EaseOut::create(RotateTo::create(0.1f, 90), 2); }, none,
            [](Node* n) { EXPECT_EQ(n->getRotation(), 90); }, 7 },
        { "ease in out", [] { return EaseInOut::create(FadeTo::create(0.1f, 7), 3); }, none,
            [](Node* n) { EXPECT_EQ(n->getOpacity(), 7); }, 7 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This reference keeps the node readable in check after the "remove self" case has taken
        // it out of the scene that owned it.
        RefPtr<Node> node = addNode();
        c.prepare(node);
        node->runAction(c.make());
        EXPECT_EQ(runToEnd(node), c.frames);
        c.check(node);
        node->removeFromParent();
    }
}

TEST_F(ActionTest, PopupEntranceReachesEachStageAtItsTime)
{
    Node* popup = addNode();
    popup->setScale(0.4f, 0.6f);
    popup->runAction(Sequence::create({ ScaleTo::create(0.099f, 1.1f, 1.15f), ScaleTo::create(0.0462f, 1.15f, 1.0f),
        ScaleTo::create(0.0462f, 1.15f, 1.06f), ScaleTo::create(0.066f, 1.0f, 1.0f) }));
    // A step of no time uses up the starting frame, so the steps below count in full toward the
    // durations.
    director().stepMicroseconds(0); // starts the sequence
    struct Stage {
        int64_t microseconds;
        float scaleX, scaleY;
    };
    const Stage stages[] = { { 99000, 1.1f, 1.15f }, { 46200, 1.15f, 1.0f }, { 46200, 1.15f, 1.06f }, { 66000, 1, 1 } };
    for (const Stage& stage : stages) {
        // Each step ends exactly on the border between two parts, so the finished part must have
        // reached its end value and the next must not have changed it yet.
        director().stepMicroseconds(stage.microseconds);
        EXPECT_EQ(popup->getScaleX(), stage.scaleX);
        EXPECT_EQ(popup->getScaleY(), stage.scaleY);
    }
    EXPECT_EQ(popup->getNumberOfRunningActions(), 0u);

    popup->setScale(0.4f, 0.6f);
    popup->runAction(Sequence::create({ ScaleTo::create(0.099f, 1.1f, 1.15f), ScaleTo::create(0.0462f, 1.15f, 1.0f),
        ScaleTo::create(0.0462f, 1.15f, 1.06f), ScaleTo::create(0.066f, 1.0f, 1.0f) }));
    // One more than those 16 for the frame that starts the sequence. The last frame runs past the
    // end, to 16 / 60 = 0.267 s, yet the scale must still be exactly 1.
    EXPECT_EQ(runToEnd(popup), 17); // 0.2574 s needs 16 frames of 1/60 s
    EXPECT_EQ(popup->getScaleX(), 1);
}

TEST_F(ActionTest, OverlappingMovesStack)
{
    Node* node = addNode();
    node->runAction(MoveBy::create(0.1f, { 10, 0 }));
    node->runAction(MoveBy::create(0.1f, { 10, 0 }));
    // From (100, 100) this move is worth (0, 50). It must add that change rather than write a
    // position, or it would erase the 20 units that the two relative moves give to x.
    node->runAction(MoveTo::create(0.1f, { 100, 150 }));
    runToEnd(node);
    EXPECT_NEAR(node->getPositionX(), 120, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 150, 1e-3);

    // The town's walk: a new 0.1 s step every 0.03 s, each started from wherever the node is.
    Node* walker = addNode();
    int steps = 0;
    walker->schedule(
        [&](float) {
            // The tenth call unschedules the timer and still starts its own move, so ten moves of
            // -5 take x from 100 to 50.
            if (++steps == 10)
                walker->unschedule("walk");
            walker->runAction(MoveBy::create(0.1f, { -5, 0 }));
        },
        0.03f, "walk");
    frames(60);
    EXPECT_EQ(steps, 10);
    EXPECT_NEAR(walker->getPositionX(), 50, 1e-3);
}

TEST_F(ActionTest, RepeatForeverCarriesTheOvershootIntoTheNextRound)
{
    Node* node = addNode();
    node->runAction(RepeatForever::create(RotateBy::create(0.1f, 360)));
    // Ten rounds fit into that second, 10 * 360 = 3600 degrees. Dropping the time left over at the
    // end of a round would make the total fall behind.
    frames(61); // the starting frame and one second
    EXPECT_NEAR(node->getRotation(), 3600, 0.2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // A sequence can start a part only when the one before it ends, so a part that never ends
    // makes create return null.
    EXPECT_EQ(Sequence::create({ RepeatForever::create(DelayTime::create(1)) }), nullptr);
}

TEST_F(ActionTest, TagsCountAndStop)
{
    Node* node = addNode();
    for (int tag : { 20004, 20004, 7 }) {
        // runAction returns the action it started, so the tag can be set while it is already
        // running. Tags need not be unique: two actions share 20004 here.
        Action* action = node->runAction(DelayTime::create(1));
        action->setTag(tag);
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    EXPECT_EQ(node->getNumberOfRunningActionsByTag(20004), 2u);
    // Stops just one of the two actions with this tag; stopAllActionsByTag below takes the other
    // and leaves the one tagged 7.
    node->stopActionByTag(20004);
    EXPECT_EQ(node->getNumberOfRunningActionsByTag(20004), 1u);
    EXPECT_NE(node->getActionByTag(7), nullptr);
    node->stopAllActionsByTag(20004);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RemovalWithCleanupStopsTheSubtreesActions)
{
    Node* parent = addNode();
    Node* child = Node::create();
    parent->addChild(child);
    parent->runAction(MoveBy::create(1, { 100, 0 }));
    child->runAction(RotateBy::create(1, 90));
    frames(3);
    // Only the parent is removed, so the child's action has to stop because the cleanup goes down
    // the subtree.
    parent->removeFromParent();
    EXPECT_EQ(parent->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    frames(1);
}

TEST_F(ActionTest, SequenceEndingItsNodeStopsAndFreesAtTheFrameEnd)
{
    int destroyed = 0;
    auto* node = scenetest::Tracked<Node>::create(&destroyed);
    scene->addChild(node);
    // -1 marks a callback that never ran, as opposed to 0 for one that ran with the node still
    // alive.
    int calls = 0, destroyedInCall = -1;
    node->runAction(Sequence::create({ DelayTime::create(0.05f), CallFunc::create([&] {
                                          ++calls;
                                          // The scene gives up the node while the node's own
                                          // sequence is still calling this function. Destroying it
                                          // here would pull the running action away, so the node
                                          // must outlive the call. The part after this one would
                                          // add 100, so a count of 1 shows that the sequence
                                          // stopped.
                                          node->removeFromParent();
                                          destroyedInCall = destroyed;
                                      }),
        CallFunc::create([&] { calls += 100; }) }));
    frames(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(destroyedInCall, 0);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(ActionTest, TargetedActionKeepsItsTargetAliveWhileItRuns)
{
    int destroyed = 0;
    // It is not added to the scene, so once the pool lets go, the targeted action inside the
    // sequence is what keeps it alive.
    auto* other = scenetest::Tracked<Node>::create(&destroyed);
    Node* runner = addNode();
    runner->runAction(Sequence::create({ DelayTime::create(0.1f), TargetedAction::create(other, FadeOut::create(0.1f)) }));
    frames(5); // the pool has let go of `other`
    EXPECT_EQ(destroyed, 0);
    // Makes 25 frames in all, well past the 13 that 0.2 s and the starting frame need. The
    // finished sequence then drops its parts, and the target goes with them.
    frames(20);
    EXPECT_EQ(runner->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(destroyed, 1);
}

// The mine's miner makes a spawn of a move and a call at every step of his walk:
// a composite keeps its parts in one list made to size (a sequence their start
// times too), taken from the caller's list without a copy of it.
TEST_F(ActionTest, ACompositeAllocatesItselfAndItsListsOnce)
{
    if (!test::AllocationCount::available())
        GTEST_SKIP() << "allocations are not counted under the address sanitizer";
    struct Composite {
        const char* name;
        std::function<Action*(Action*, Action*)> create;
        std::size_t allocations;
    };
    const Composite composites[] {
        { "spawn", [](Action* a, Action* b) { return Spawn::create({ a, b }); }, 2 },
        { "sequence", [](Action* a, Action* b) { return Sequence::create({ a, b }); }, 3 },
    };
    for (const Composite& composite : composites) {
        SCOPED_TRACE(composite.name);
        // The frame's release pool has grown to a walk's use (both its buffers).
        for (int round = 0; round < 2; ++round) {
            composite.create(MoveTo::create(0.1f, { 10, 0 }), CallFunc::create([] {}));
            frames(1);
        }
        // Both parts are made before counting starts, so only the composite and its lists are
        // counted.
        Action* move = MoveTo::create(0.1f, { 10, 0 });
        Action* call = CallFunc::create([] {});
        test::AllocationCount::reset();
        test::AllocationCount::startOnThisThread();
        Action* made = composite.create(move, call);
        EXPECT_EQ(test::AllocationCount::stop(), composite.allocations);
        ASSERT_NE(made, nullptr);
    }
}

TEST_F(ActionTest, EasingCurvesHitTheirEndPoints)
{
    struct Curve {
        const char* what;
        std::function<float(float)> f;
    };
    const Curve curves[] = {
        { "bounce in", easing::bounceIn }, { "bounce out", easing::bounceOut },
        { "elastic out", [](float t) { return easing::elasticOut(t, 0.3f); } },
        { "ease in", [](float t) { return easing::easeIn(t, 2); } },
        { "ease out", [](float t) { return easing::easeOut(t, 2); } },
        { "ease in out", [](float t) { return easing::easeInOut(t, 2); } },
    };
    for (const Curve& c : curves) {
        SCOPED_TRACE(c.what);
        // The ends must be exact, or an eased action would stop short of its target. The two
        // values close to the ends catch a curve that returns 0 and 1 only as special cases and
        // jumps just beside them.
        EXPECT_EQ(c.f(0), 0);
        EXPECT_EQ(c.f(1), 1);
        EXPECT_NEAR(c.f(0.999f), 1, 0.01);
        EXPECT_NEAR(c.f(0.0001f), 0, 0.02);
    }
    EXPECT_GT(easing::elasticOut(0.2f, 0.3f), 1) << "elastic overshoots";
    EXPECT_NEAR(easing::bounceOut(1 / 2.75f), 1, 1e-5) << "first landing";
    // The two halves of the curve meet in the middle, here for a rate of 3.
    EXPECT_NEAR(easing::easeInOut(0.5f, 3), 0.5f, 1e-6);
}

} // namespace
