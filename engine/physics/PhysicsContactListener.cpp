/*
 * Creates listeners already autoreleased, so attaching one must happen before the pool drains.
 */
#include "engine/physics/PhysicsContactListener.h"

namespace eng {

PhysicsContactListener* PhysicsContactListener::create()
{
    auto* listener = new PhysicsContactListener();
    listener->autorelease();
    return listener;
}

} // namespace eng
