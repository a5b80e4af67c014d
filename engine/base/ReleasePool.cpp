#include "engine/base/ReleasePool.h"

#include "engine/base/Ref.h"

#include <algorithm>

namespace eng {

ReleasePool& ReleasePool::instance()
{
    static ReleasePool pool;
    return pool;
}

void ReleasePool::add(Ref* ref)
{
    m_objects.push_back(ref);
}

void ReleasePool::drain()
{
    // Both buffers keep their capacity, so a steady frame allocates nothing here.
    // (A drain started from a destructor finds the spare taken and makes its own.)
    while (!m_objects.empty()) {
        std::vector<Ref*> batch = std::move(m_spare);
        batch.swap(m_objects);
        for (Ref* ref : batch)
            ref->release();
        batch.clear();
        m_spare = std::move(batch);
    }
}

bool ReleasePool::contains(const Ref* ref) const
{
    return std::find(m_objects.begin(), m_objects.end(), ref) != m_objects.end();
}

} // namespace eng
