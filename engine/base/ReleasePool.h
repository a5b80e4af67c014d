#pragma once

#include <vector>

namespace eng {

class Ref;

// The deferred release pool, drained as the last step of every frame. Objects
// autoreleased while it drains (a destructor autoreleasing another object) are
// released in the same drain.
class ReleasePool {
public:
    static ReleasePool& instance();

    void add(Ref* ref);
    void drain();
    bool contains(const Ref* ref) const;
    std::size_t size() const { return m_objects.size(); }

private:
    ReleasePool() = default;
    std::vector<Ref*> m_objects;
    std::vector<Ref*> m_spare;
};

} // namespace eng
