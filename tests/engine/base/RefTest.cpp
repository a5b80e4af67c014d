/*
 * Checks who keeps a reference-counted object alive: the release pool until it is drained, then
 * handles and vectors that retain it, or a frame guard that puts off its destruction to the next
 * drain.
 */
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"
#include "engine/base/ReleasePool.h"

#include <gtest/gtest.h>

namespace {

// Counts destructor runs in an int owned by the test, so the count can be read after the object is
// gone.
struct Counted : eng::Ref {
    explicit Counted(int* destroyed)
        : destroyed(destroyed)
    {
    }
    ~Counted() override { ++*destroyed; }
    static Counted* create(int* destroyed)
    {
        auto* object = new Counted(destroyed);
        object->autorelease();
        return object;
    }
    int* destroyed;
};

TEST(RefTest, PoolOwnsNewObjectsUntilTheFrameEnds)
{
    int destroyed = 0;
    Counted::create(&destroyed);
    EXPECT_EQ(destroyed, 0);
    eng::ReleasePool::instance().drain();
    EXPECT_EQ(destroyed, 1);
}

TEST(RefTest, RetainedHandlesAndVectorsKeepObjectsAlive)
{
    int destroyed = 0;
    eng::RefPtr<Counted> handle = Counted::create(&destroyed);
    eng::RefVector<Counted> list;
    list.pushBack(handle.get());
    eng::ReleasePool::instance().drain();
    // The pool's reference is gone; one is the handle's, one the list's.
    EXPECT_EQ(handle->getReferenceCount(), 2);
    handle.reset();
    EXPECT_EQ(destroyed, 0);
    list.erase(0);
    EXPECT_EQ(destroyed, 1);
}

TEST(RefTest, FrameGuardDefersDestructionToTheDrain)
{
    int destroyed = 0;
    auto* object = Counted::create(&destroyed);
    object->retain();
    eng::ReleasePool::instance().drain();
    {
        eng::FrameGuard guard(object);
        object->release(); // the owner lets go inside the callback
        EXPECT_EQ(destroyed, 0);
    }
    // Even after the guard has ended, the object waits for the drain.
    EXPECT_EQ(destroyed, 0);
    eng::ReleasePool::instance().drain();
    EXPECT_EQ(destroyed, 1);
}

} // namespace
