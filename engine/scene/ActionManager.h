#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Action.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {

class Node;

// Runs actions per target node, in the order they were added. The manager retains
// its actions, not their targets: a node stops its actions on cleanup and on
// destruction. An action's first step comes with the frame after it was added
// and advances it by nothing, so its time starts counting from that frame on.
class ActionManager {
public:
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();

    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActionsByTag(const Node* target, int tag) const;
    std::size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(int64_t dtMicroseconds);

private:
    struct Slot {
        RefPtr<Action> action;
        bool fresh { true };
    };
    struct TargetActions {
        Node* target { nullptr };
        bool paused { false };
        bool removed { false };
        std::vector<Slot> slots;
    };

    TargetActions* find(const Node* target) const;
    void removeSlot(TargetActions& entry, std::size_t index);
    void removeEntryIfEmpty(TargetActions& entry);
    template <class Matches>
    void removeWhere(const Node* target, bool firstOnly, Matches matches);
    void compact();

    std::vector<std::unique_ptr<TargetActions>> m_targets;
    std::unordered_map<const Node*, TargetActions*> m_index;
};

} // namespace eng
