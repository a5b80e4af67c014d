/*
 * Hands out listeners already autoreleased, so whoever keeps one must retain it.
 */
#include "engine/scene/TouchListener.h"

namespace eng {

TouchListener* TouchListener::create()
{
    auto* listener = new TouchListener();
    listener->autorelease();
    return listener;
}

} // namespace eng
