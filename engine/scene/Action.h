#pragma once

#include "engine/base/Ref.h"

#include <cstdint>

namespace eng {

class Node;

// Something that changes a node over time. The action manager steps running
// actions once per frame in whole microseconds; composite actions (sequences,
// easings) drive their parts through `update` with a progress value instead.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // Captures the target's start state. Restarting an action starts it afresh.
    virtual void startWithTarget(Node* target);
    // Ends the action where it is; the target is forgotten.
    virtual void stop();
    virtual void step(int64_t dtMicroseconds) = 0;
    // Progress 0..1 (easings may overshoot on either side).
    virtual void update(float progress) { (void)progress; }
    virtual bool isDone() const = 0;
    // False for actions that never end; those cannot be parts of a sequence.
    virtual bool isFinite() const { return true; }

    Node* getTarget() const { return m_target; }
    // The node that runs the action; differs from the target for targeted actions.
    Node* getOriginalTarget() const { return m_originalTarget; }
    void setOriginalTarget(Node* node) { m_originalTarget = node; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    int64_t getDurationMicroseconds() const { return m_duration; }
    float getDuration() const { return static_cast<float>(static_cast<double>(m_duration) / 1e6); }

protected:
    Action() = default;

    Node* m_target { nullptr };
    Node* m_originalTarget { nullptr };
    int64_t m_duration { 0 };
    int m_tag { INVALID_TAG };
};

} // namespace eng
