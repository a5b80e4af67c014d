#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsContactListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/support/AllocationCount.h"
#include "tests/support/SceneHelpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

using namespace eng;

namespace {

using test::director;

constexpr float kFrame = 1.0f / 60;
// Two such borders add up to 6, so a gap of 5 touches and one of 10 does not.
constexpr float kBorder = 3;
constexpr PhysicsMaterial kMaterial { 0.1f, 0.5f, 0.5f };

// A running scene with a world and one listener on it that logs each contact as
// the names of the two nodes.
class PhysicsWorldTest : public ::testing::Test {
protected:
    // The director is a singleton, so it is reset before the new scene is built. The frame at the
    // end steps the scene once while it has no bodies. One test also calls this directly to start
    // over between its cases.
    void SetUp() override
    {
        director().reset();
        scene = Scene::create();
        world = PhysicsWorld::attachTo(scene);
        listener = listen(scene, "scene");
        director().runWithScene(scene);
        frame();
    }
    void TearDown() override { director().reset(); }

    static void frame() { director().step(kFrame); }

    PhysicsContactListener* listen(Node* node, const std::string& name)
    {
        PhysicsContactListener* added = PhysicsContactListener::create();
        // The name is captured by value because the handler outlives this call. The fixture must
        // in turn outlive the handler, which writes to its log.
        added->onContactBegin = [this, name](PhysicsContact& contact) {
            log.push_back(name + ": " + contact.getNodeA()->getName() + "+" + contact.getNodeB()->getName());
            return true;
        };
        node->addAttachment(added);
        return added;
    }
    // A node whose centre is at `centre` in its parent, with an edge box of its size.
    static Node* boxNode(const std::string& name, Vec2 centre, Size size, Node* parent, uint32_t contactTest = 1)
    {
        Node* node = Node::create();
        node->setName(name);
        node->setAnchorPoint({ 0.5f, 0.5f });
        node->setContentSize(size);
        node->setPosition(centre);
        PhysicsBody* body = PhysicsBody::createEdgeBox(size, kMaterial, kBorder);
        // The default test mask is 0, which would report nothing; 1 meets the default category of
        // all bits.
        body->setContactTestBitmask(contactTest);
        PhysicsBody::setBody(node, body);
        parent->addChild(node);
        return node;
    }

    Scene* scene { nullptr };
    PhysicsWorld* world { nullptr };
    PhysicsContactListener* listener { nullptr };
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(PhysicsWorldTest, ContactBeginsOnceOnTouchingAndAgainOnlyAfterSeparating)
{
    // The wall spans x 150..250, y 150..250; the mover is 20 x 40 at y 180..220 and
    // slides along x. Each position is checked in the frame after it is set.
    boxNode("wall", { 200, 200 }, { 100, 100 }, scene);
    Node* mover = boxNode("mover", { 100, 200 }, { 20, 40 }, scene);
    struct Step {
        float x;
        std::size_t contacts; // in all, after the frame
        const char* what;
    };
    // The box is hollow, so lying inside it is not a contact, and only the distance to the nearest
    // edge counts. At x 135 the mover's right edge is 145, 5 from the wall's 150. At 170 its left
    // edge is 160, 10 inside, which ends the contact; at 164 it is 154, only 4 inside, which
    // starts another. At 262 the left edge is 252, 2 past 250. Counts add up over the steps, so an
    // unchanged count means either still touching or apart.
    const Step steps[] = {
        { 100, 0, "40 apart" },
        { 135, 1, "5 apart: within the two borders (3 + 3)" },
        { 137, 1, "still touching" },
        { 150, 1, "outlines cross" },
        { 170, 1, "inside, 10 from the nearest wall edge: apart" },
        { 158, 2, "crossing again" },
        { 200, 2, "centred inside: apart" },
        { 164, 3, "inside, 4 from the left wall edge" },
        { 300, 3, "outside, far" },
        { 262, 4, "2 beyond the right edge" },
    };
    for (const Step& step : steps) {
        mover->setPositionX(step.x);
        frame();
        EXPECT_EQ(log.size(), step.contacts) << "x " << step.x << ": " << step.what;
    }
    EXPECT_EQ(log.front(), "scene: wall+mover");
}

TEST_F(PhysicsWorldTest, BitmasksDecideWhichTouchingPairsAreReported)
{
    constexpr uint32_t all = PhysicsBody::ALL_BITS;
    struct Case {
        const char* what;
        uint32_t categoryA, testA, categoryB, testB;
        bool reported;
    };
    // A pair is reported only if both directions match: A's test mask must share a bit with B's
    // category, and B's test mask with A's category. In the third case 2 & 2 matches but 0 & 1
    // does not, so nothing is reported; in the fifth 2 & 2 and 1 & 1 both match.
    const Case cases[] = {
        { "defaults: nothing tests", all, 0, all, 0, false },
        { "the miner and the border: all categories, test bit 1", all, 1, all, 1, true },
        { "only A tests for B", 1, 2, 2, 0, false },
        { "only B tests for A", 1, 0, 2, 1, false },
        { "each tests the other's category", 1, 2, 2, 1, true },
        { "tests miss the categories", 1, 4, 2, 8, false },
        { "no category at all", 0, all, 0, all, false },
    };
    for (const Case& c : cases) {
        // A fresh scene per case leaves the previous nodes and contacts behind. The log belongs to
        // the fixture and survives this, so it is cleared at the end of the loop.
        director().reset();
        SetUp();
        Node* a = boxNode("a", { 100, 100 }, { 50, 50 }, scene);
        Node* b = boxNode("b", { 150, 100 }, { 50, 50 }, scene);
        PhysicsBody* bodyA = PhysicsBody::getBody(a);
        PhysicsBody* bodyB = PhysicsBody::getBody(b);
        bodyA->setCategoryBitmask(c.categoryA);
        bodyA->setContactTestBitmask(c.testA);
        bodyB->setCategoryBitmask(c.categoryB);
        bodyB->setContactTestBitmask(c.testB);
        // The collision bitmask has no say in contacts.
        bodyA->setCollisionBitmask(0);
        frame();
        EXPECT_EQ(log.size(), c.reported ? 1u : 0u) << c.what;
        log.clear();
    }
}

TEST_F(PhysicsWorldTest, BodiesAreCheckedInWorldCoordinates)
{
    // The grid's border on a layer inside a moved, scaled container, and the
    // miner inside the layer: the miner touches only at the layer's edge.
    Node* container = Node::create();
    container->setPosition(300, 50);
    container->setScale(0.5f);
    scene->addChild(container);
    // In world coordinates the ground covers x 300..640 and y 50..175, half its own 680 x 250. The
    // miner starts in the middle of it, far from the outline, and the outsider is near 0,0, so the
    // first frame reports nothing.
    Node* ground = boxNode("ground", { 340, 125 }, { 680, 250 }, container);
    Node* miner = boxNode("miner", { 340, 125 }, { 68, 68 }, ground);
    Node* outsider = boxNode("outsider", { 0, 0 }, { 10, 10 }, scene);
    frame();
    EXPECT_TRUE(log.empty());

    miner->setPosition(34, 125); // against the layer's left edge
    frame();
    EXPECT_EQ(log, (Log { "scene: ground+miner" }));

    // On screen the scaled layer ends at x 300 + 0.5 * 680 = 640.
    log.clear();
    miner->setPosition(340, 125);
    outsider->setPosition(645, 100);
    frame();
    EXPECT_EQ(log, (Log { "scene: ground+outsider" }));
}

TEST_F(PhysicsWorldTest, AViewThatShakesMakesAndEndsNoContactBetweenWhatItHolds)
{
    // The mine's shake turns and scales the view that holds the grid: the miner
    // against the grid's left edge stays in the one contact he began, however
    // much the view's turn swells the grid's box in the world.
    Node* view = Node::create();
    view->setPosition(200, 100);
    scene->addChild(view);
    Node* ground = boxNode("ground", { 3500, 1400 }, { 7000, 2800 }, view);
    boxNode("miner", { 34, 1400 }, { 68, 68 }, ground);
    frame();
    ASSERT_EQ(log, (Log { "scene: ground+miner" }));
    for (const auto& [turn, scale] : { std::pair { 0.5f, 1.05f }, { 0.0f, 1.0f }, { -0.5f, 1.05f }, { 0.0f, 1.0f } }) {
        view->setRotation(turn);
        view->setScale(scale);
        frame();
        EXPECT_EQ(log.size(), 1u) << "view turned " << turn << " degrees";
    }
}

TEST_F(PhysicsWorldTest, ContactNamesBothShapesBodiesAndNodes)
{
    Node* a = boxNode("a", { 100, 100 }, { 50, 50 }, scene);
    Node* b = boxNode("b", { 150, 100 }, { 50, 50 }, scene);
    // A set, because which node is A and which is B does not matter here.
    std::set<Node*> nodes;
    listener->onContactBegin = [&](PhysicsContact& contact) {
        EXPECT_EQ(contact.getBodyA(), contact.getShapeA()->getBody());
        EXPECT_EQ(contact.getBodyB(), contact.getShapeB()->getBody());
        EXPECT_EQ(contact.getNodeA(), contact.getBodyA()->getNode());
        EXPECT_EQ(contact.getShapeA()->getBorderWidth(), kBorder);
        EXPECT_EQ(contact.getShapeA()->getMaterial().density, kMaterial.density);
        nodes = { contact.getNodeA(), contact.getNodeB() };
        return true;
    };
    frame();
    EXPECT_EQ(nodes, (std::set<Node*> { a, b }));
}

TEST_F(PhysicsWorldTest, ListenersHearTopmostFirstAndLeaveWithTheirNode)
{
    Node* low = Node::create();
    Node* high = Node::create();
    // high is added first but has the greater z order, so the expected sequence follows z order,
    // not the order of adding; the scene's own listener comes last.
    scene->addChild(high, 2);
    scene->addChild(low, 1);
    listen(low, "low");
    listen(high, "high");
    Node* mover = boxNode("a", { 100, 100 }, { 50, 50 }, scene);
    boxNode("b", { 150, 100 }, { 50, 50 }, scene);
    frame();
    EXPECT_EQ(log, (Log { "high: a+b", "low: a+b", "scene: a+b" }));

    // Apart, then touching again with the high listener's node gone and the
    // scene's listener disabled.
    log.clear();
    high->removeFromParent();
    listener->setEnabled(false);
    // At x 0 the boxes are 100 apart, which ends the contact; without a frame in this position,
    // moving back would report nothing new.
    mover->setPositionX(0);
    frame();
    mover->setPositionX(100);
    frame();
    EXPECT_EQ(log, (Log { "low: a+b" }));
}

// Bodies and listeners are found as they were attached, not by walking the tree,
// and still in the tree's drawing order: a node's own attachments after its
// children of negative z, before the rest, in the order they were added.
TEST_F(PhysicsWorldTest, MembersFollowTheDrawingOrderOfADeepTree)
{
    Node* back = Node::create();
    Node* backChild = Node::create();
    Node* mid = Node::create();
    Node* midUnder = Node::create();
    Node* midOver = Node::create();
    Node* front = Node::create();
    Node* deep = Node::create();
    Node* deeper = Node::create();
    scene->addChild(front, 2);
    scene->addChild(mid, 0);
    scene->addChild(back, -1);
    back->addChild(backChild);
    mid->addChild(midOver, 3);
    mid->addChild(midUnder, -5);
    front->addChild(deep);
    deep->addChild(deeper);
    for (int filler = 0; filler < 50; ++filler)
        front->addChild(Node::create(), filler % 3 - 1);
    listen(deeper, "deeper");
    listen(midUnder, "midUnder");
    listen(mid, "mid1");
    listen(midOver, "midOver");
    listen(mid, "mid2");
    listen(backChild, "backChild");
    listen(back, "back");
    // The body under the lowest branch is A, whichever was made first.
    Node* x = boxNode("x", { 100, 100 }, { 50, 50 }, front);
    boxNode("y", { 150, 100 }, { 50, 50 }, backChild);
    frame();
    EXPECT_EQ(log,
        (Log { "deeper: y+x", "midOver: y+x", "mid2: y+x", "mid1: y+x", "midUnder: y+x", "scene: y+x",
            "backChild: y+x", "back: y+x" }));

    // Moving a listener's node elsewhere in the tree moves it in the order.
    log.clear();
    deeper->retain();
    deeper->removeFromParent();
    back->addChild(deeper, -1);
    deeper->release();
    x->setPositionX(600);
    frame();
    x->setPositionX(100);
    frame();
    EXPECT_EQ(log,
        (Log { "midOver: y+x", "mid2: y+x", "mid1: y+x", "midUnder: y+x", "scene: y+x", "backChild: y+x",
            "back: y+x", "deeper: y+x" }));
}

TEST_F(PhysicsWorldTest, ASteadyCheckAllocatesNothing)
{
    if (!test::AllocationCount::available())
        GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    for (int i = 0; i < 200; ++i)
        scene->addChild(Node::create());
    listen(scene->getChildren().at(10), "other");
    boxNode("a", { 100, 100 }, { 50, 50 }, scene);
    boxNode("b", { 150, 100 }, { 50, 50 }, scene);
    boxNode("c", { 400, 400 }, { 50, 50 }, scene);
    frame();
    frame();
    ASSERT_EQ(log.size(), 2u);
    test::AllocationCount::reset();
    test::AllocationCount::start();
    for (int i = 0; i < 10; ++i)
        world->step(kFrame);
    EXPECT_EQ(test::AllocationCount::stop(), 0u);
}

TEST_F(PhysicsWorldTest, NodeLeavingTheTreeEndsItsContacts)
{
    Node* a = boxNode("a", { 100, 100 }, { 50, 50 }, scene);
    boxNode("b", { 150, 100 }, { 50, 50 }, scene);
    frame();
    // Removal drops the parent's reference, so the extra retain keeps the node alive until the
    // scene holds it again; only then is it released.
    a->retain();
    a->removeFromParentAndCleanup(false);
    frame();
    scene->addChild(a); // back, still touching: a new contact
    a->release();
    frame();
    // Back in the tree, a comes after b.
    EXPECT_EQ(log, (Log { "scene: a+b", "scene: b+a" }));
}

TEST_F(PhysicsWorldTest, HandlerRemovingABodyStopsItsOtherReports)
{
    Node* a = boxNode("a", { 100, 100 }, { 50, 50 }, scene);
    boxNode("b", { 150, 100 }, { 50, 50 }, scene);
    boxNode("c", { 100, 150 }, { 50, 50 }, scene);
    Node* top = Node::create();
    scene->addChild(top, 1);
    PhysicsContactListener* remover = PhysicsContactListener::create();
    remover->onContactBegin = [&](PhysicsContact& contact) {
        const std::string pair = contact.getNodeA()->getName() + "+" + contact.getNodeB()->getName();
        log.push_back("remover: " + pair);
        a->removeFromParent();
        // The contact's nodes outlive the handler's removals.
        EXPECT_EQ(contact.getNodeA()->getName() + "+" + contact.getNodeB()->getName(), pair);
        // Returning false does not hide b+c from the scene's listener; what silences a+b there is
        // the removal of a.
        return false;
    };
    top->addAttachment(remover);
    frame();
    // a met b first: its removal silences the scene's listener for that pair and
    // a's contact with c; b and c touch at a corner and are still reported.
    EXPECT_EQ(log, (Log { "remover: a+b", "remover: b+c", "scene: b+c" }));
}

TEST_F(PhysicsWorldTest, OneBodyPerNodeAndDefaults)
{
    Node* node = Node::create();
    PhysicsBody* first = PhysicsBody::createEdgeBox({ 10, 10 });
    PhysicsBody* second = PhysicsBody::createEdgeBox({ 20, 20 }, kMaterial, 3, { 1, 2 });
    EXPECT_EQ(first->getCategoryBitmask(), PhysicsBody::ALL_BITS);
    EXPECT_EQ(first->getCollisionBitmask(), PhysicsBody::ALL_BITS);
    EXPECT_EQ(first->getContactTestBitmask(), 0u);
    PhysicsBody::setBody(node, first);
    PhysicsBody::setBody(node, second);
    EXPECT_EQ(PhysicsBody::getBody(node), second);
    EXPECT_EQ(first->getNode(), nullptr);
    EXPECT_EQ(second->getNode(), node);
    EXPECT_EQ(second->getShape()->getOffset(), Vec2(1, 2));
    PhysicsBody::setBody(node, nullptr);
    EXPECT_EQ(PhysicsBody::getBody(node), nullptr);
}

TEST_F(PhysicsWorldTest, SceneOwnsItsWorldAndItsGravity)
{
    EXPECT_EQ(PhysicsWorld::of(scene), world);
    EXPECT_EQ(&world->getScene(), scene);
    world->setGravity({ 0, 0 });
    EXPECT_EQ(scene->getPhysics()->getGravity(), Vec2(0, 0));
    world->setGravity({ 1, -2 });
    EXPECT_EQ(world->getGravity(), Vec2(1, -2));
    // A scene has no world until attachTo gives it one.
    EXPECT_EQ(PhysicsWorld::of(Scene::create()), nullptr);
}

TEST(PhysicsShapeTest, OutlineGapBetweenBoxes)
{
    const Rect outer(0, 0, 100, 100);
    struct Case {
        const char* what;
        Rect other;
        float gap;
    };
    // The gap runs between outlines, not filled areas. On the diagonal the distances are 3 and 4,
    // so the gap is 5. The first nested box ends at 80 + 15 = 95, 5 below the top at 100. Outlines
    // that cross or share an edge give 0.
    const Case cases[] = {
        { "apart along x", { 110, 0, 10, 10 }, 10 },
        { "apart on a diagonal", { 103, 104, 10, 10 }, 5 },
        { "sharing an edge from outside", { 100, 20, 10, 10 }, 0 },
        { "crossing", { 90, 90, 20, 20 }, 0 },
        { "nested, nearest the top", { 40, 80, 10, 15 }, 5 },
        { "nested, sharing the bottom edge", { 40, 0, 10, 10 }, 0 },
        { "the same box", outer, 0 },
        { "a cross through the middle", { 40, -10, 20, 120 }, 0 },
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(PhysicsShape::outlineGap(outer, c.other), c.gap) << c.what;
        EXPECT_FLOAT_EQ(PhysicsShape::outlineGap(c.other, outer), c.gap) << c.what << " (swapped)";
    }
}

} // namespace
