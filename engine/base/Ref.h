#pragma once

#include <cstdint>

namespace eng {

// Intrusive reference count for every engine object. A new object starts with one
// reference; factories hand that reference to the release pool (autorelease), so
// the object lives until the end of the frame unless something retains it.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    void release();
    // Hands one reference to the release pool, which drops it at the end of the frame.
    Ref* autorelease();
    int getReferenceCount() const { return m_referenceCount; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    int m_referenceCount { 1 };
};

// Keeps an object alive for the rest of the frame: used by every dispatcher
// (touch, scheduler, actions, HTTP completions) around a callback so that a node
// removing itself from inside its own handler is freed only when the pool drains.
class FrameGuard {
public:
    explicit FrameGuard(Ref* ref);
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;
    ~FrameGuard();

private:
    Ref* m_ref { nullptr };
};

} // namespace eng
