#pragma once

namespace eng {

// The tail of every factory: the new object goes to the release pool, or is
// deleted when its initialisation failed.
template <class T>
T* autoreleaseIfInitialized(T* object, bool initialized)
{
    if (!initialized) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

} // namespace eng
