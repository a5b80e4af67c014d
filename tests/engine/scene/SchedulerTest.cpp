/*
 * Checks when scheduled callbacks fire by counting calls, or noting frame numbers, over a known
 * run of 1/60 s frames. Timers belong to a node and a key, so scheduling the same key again
 * changes the existing timer, and they run only while their node is in the running tree. The tests
 * cover exact counts, several calls in one frame, delays and repeats, changes made from inside a
 * callback, and the pause between exit and entry.
 */
#include "SceneFixture.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"

using namespace eng;
using scenetest::kFrame;
using scenetest::SceneFixture;

namespace {

class SchedulerTest : public SceneFixture {
protected:
    // The scene keeps the node alive across frames, so tests can use the plain pointer.
    Node* addNode()
    {
        Node* node = Node::create();
        scene->addChild(node);
        return node;
    }
};

TEST_F(SchedulerTest, TimersFireAtExactCountsAtSixtyFramesASecond)
{
    struct Case {
        float interval;
        int frames;
        int expected;
    };
    // Counts are whole intervals that fit: 60 frames are 1 s, which holds 33 intervals of 0.03 s
    // with 0.01 s left over. An interval of 0 fires once per frame.
    const Case cases[] = {
        { 0.02f, 60, 50 }, { 0.03f, 60, 33 }, { 0.05f, 60, 20 }, { 0.3f, 60, 3 },
        { 1.0f, 59, 0 }, { 1.0f, 60, 1 }, { 1.0f, 600, 10 }, { 5.0f, 600, 2 }, { 0.0f, 60, 60 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.interval << " s over " << c.frames << " frames");
        Node* node = addNode();
        int calls = 0;
        node->schedule([&](float) { ++calls; }, c.interval, "timer");
        frames(c.frames);
        EXPECT_EQ(calls, c.expected);
        // The callback refers to calls, which ends with this pass of the loop, so the timer has to
        // go first.
        node->removeFromParent();
    }
}

TEST_F(SchedulerTest, ShortIntervalCatchesUpAndKeepsTheRemainder)
{
    Node* node = addNode();
    std::vector<float> dts;
    node->schedule([&](float dt) { dts.push_back(dt); }, 0.005f, "wipe");
    frames(1);
    // A frame of 0.01667 s holds three steps of 0.005 s and leaves 0.00167 s for the next frame.
    EXPECT_EQ(dts.size(), 3u);
    frames(59);
    // Dropping the remainder each frame would give only 60 x 3 = 180 calls.
    EXPECT_EQ(dts.size(), 200u); // one second of 0.005 s steps
    // Each call receives the interval, not the length of the frame.
    for (float dt : dts)
        EXPECT_FLOAT_EQ(dt, 0.005f);
}

TEST_F(SchedulerTest, ReschedulingOnlyChangesTheInterval)
{
    Node* node = addNode();
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 0.03f, "step");
    frames(1);
    // Rescheduling every frame must not hold the timer back.
    for (int i = 0; i < 11; ++i) {
        // Adding 100 would show at once if the second callback replaced the first.
        node->schedule([&](float) { calls += 100; }, 0.05f, "step");
        frames(1);
    }
    EXPECT_EQ(calls, 4); // 12 frames = 0.2 s: a call every 0.05 s, the first callback kept
    EXPECT_FLOAT_EQ(director().getScheduler().getInterval("step", node), 0.05f);
}

TEST_F(SchedulerTest, ReschedulingKeepsAFirstCallThatWaitsForItsDelay)
{
    struct Case {
        const char* name;
        float interval;
        unsigned repeat;
        float delay;
        int expectedFrame; // of the first call, counted from scheduling
    };
    const Case cases[] = { { "a one-shot of 1 s", 0.0f, 0, 1.0f, 60 },
        { "0.5 s after a delay of 2 s", 0.5f, Scheduler::REPEAT_FOREVER, 2.0f, 120 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        std::vector<uint64_t> calls;
        const auto record = [&](float) { calls.push_back(director().getTotalFrames()); };
        const uint64_t start = director().getTotalFrames();
        node->schedule(record, c.interval, c.repeat, c.delay, "timer");
        frames(6);
        // Repeats the identical request after 6 frames. If that restarted the wait, the first
        // calls would come at frames 66 and 126 instead of 60 and 120.
        node->schedule(record, c.interval, c.repeat, c.delay, "timer");
        // Runs one frame past the expected one in total, so a call that is slightly late is
        // reported by its number.
        frames(c.expectedFrame + 1 - 6);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls[0] - start, static_cast<uint64_t>(c.expectedFrame));
        node->removeFromParent();
    }
}

TEST_F(SchedulerTest, UnscheduleFromInsideAndScheduleFromCallbacks)
{
    Node* node = addNode();
    int selfStopping = 0, added = 0;
    node->schedule(
        [&](float) {
            if (++selfStopping == 2) {
                // Stopping the timer inside its own callback must also cancel the third call still
                // due in this frame.
                node->unschedule("self");
                node->schedule([&](float) { ++added; }, "added");
            }
        },
        0.005f, "self");
    frames(1); // would fire 3 times; stops after the second
    EXPECT_EQ(selfStopping, 2);
    EXPECT_EQ(added, 0) << "a timer added in an update starts with the next one";
    frames(2);
    EXPECT_EQ(selfStopping, 2);
    EXPECT_EQ(added, 2);
}

TEST_F(SchedulerTest, RepeatDelayAndOnce)
{
    Node* node = addNode();
    std::vector<uint64_t> repeatFrames, onceFrames;
    node->schedule([&](float) { repeatFrames.push_back(director().getTotalFrames()); }, 0.1f, 2, 0.5f, "repeat");
    node->scheduleOnce([&](float) { onceFrames.push_back(director().getTotalFrames()); }, 0.25f, "once");
    const uint64_t start = director().getTotalFrames();
    frames(120);
    ASSERT_EQ(repeatFrames.size(), 3u); // the first call and two repeats
    EXPECT_EQ(repeatFrames[0] - start, 30u);
    // The delay of 0.5 s ends at frame 30, and each repeat adds 0.1 s, or 6 frames.
    EXPECT_EQ(repeatFrames[1] - start, 36u);
    EXPECT_EQ(repeatFrames[2] - start, 42u);
    ASSERT_EQ(onceFrames.size(), 1u);
    EXPECT_EQ(onceFrames[0] - start, 15u);
    // A timer that has made its last call is no longer scheduled.
    EXPECT_FALSE(node->isScheduled("once"));
}

TEST_F(SchedulerTest, ExitPausesAndTimersOfNodesNotRunningWaitForEntry)
{
    // The reference keeps the node alive while it is outside the tree and the pool drains at each
    // frame.
    RefPtr<Node> node = Node::create();
    int calls = 0;
    node->schedule([&](float) { ++calls; }, "tick");
    frames(3);
    EXPECT_EQ(calls, 0);
    scene->addChild(node);
    frames(3);
    EXPECT_EQ(calls, 3);
    node->removeFromParentAndCleanup(false);
    frames(3);
    EXPECT_EQ(calls, 3);
    scene->addChild(node);
    frames(1);
    // The timer resumes on entry without making up the three frames spent outside, which would
    // have given 7.
    EXPECT_EQ(calls, 4);
}

TEST_F(SchedulerTest, MicrosecondConversionRounds)
{
    // One frame is 16666.67 microseconds, rounded up.
    EXPECT_EQ(Scheduler::toMicroseconds(kFrame), 16667);
    EXPECT_EQ(Scheduler::toMicroseconds(0.03f), 30000);
    // Negative times become zero.
    EXPECT_EQ(Scheduler::toMicroseconds(-1), 0);
}

} // namespace
