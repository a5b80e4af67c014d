/*
 * Counts references inside the object and deletes it when the last one is released, whether
 * directly or by the pool.
 */
#include "engine/base/Ref.h"

#include "engine/base/ReleasePool.h"

#include <cassert>

namespace eng {

Ref::~Ref() = default;

void Ref::retain()
{
    assert(m_referenceCount > 0);
    ++m_referenceCount;
}

void Ref::release()
{
    assert(m_referenceCount > 0);
    if (--m_referenceCount == 0)
        delete this;
}

Ref* Ref::autorelease()
{
    ReleasePool::instance().add(this);
    return this;
}

FrameGuard::FrameGuard(Ref* ref)
    : m_ref(ref)
{
    // The destructor passes this reference to the pool instead of releasing it, so the object
    // outlives the guard.
    if (m_ref)
        m_ref->retain();
}

FrameGuard::~FrameGuard()
{
    if (m_ref)
        m_ref->autorelease();
}

} // namespace eng
