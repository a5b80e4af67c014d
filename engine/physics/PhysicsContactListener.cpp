/*
 * Creates autoreleased contact listeners and passes their attachment changes and destruction on to
 * PhysicsRegistry, from whose unretained list a world step collects them.
 */
#include "engine/physics/PhysicsContactListener.h"

#include "engine/physics/PhysicsRegistry.h"

namespace eng {

PhysicsContactListener* PhysicsContactListener::create()
{
    auto* listener = new PhysicsContactListener();
    listener->autorelease();
    return listener;
}

PhysicsContactListener::~PhysicsContactListener()
{
    PhysicsRegistry::forget(this);
}

void PhysicsContactListener::nodeChanged()
{
    PhysicsRegistry::attachedChanged(this);
}

} // namespace eng
