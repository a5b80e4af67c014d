/*
 * Steps actions through a list of entries, each for one target, and finds them through an index by
 * target. Handlers called from here may add or remove actions, so removal only empties slots and
 * marks entries; update() erases both in compact() once its loops are over. Entries are held by
 * pointer and stay put when the list grows. An entry marked removed has left the index, so adding
 * to its target again makes a new entry.
 */
#include "engine/scene/ActionManager.h"

#include "engine/scene/Node.h"

#include <algorithm>

namespace eng {

ActionManager::TargetActions* ActionManager::find(const Node* target) const
{
    auto it = m_index.find(target);
    return it == m_index.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (!action || !target)
        return;
    TargetActions* entry = find(target);
    // `paused` counts only here: a target that already has an entry keeps its own state.
    if (!entry) {
        m_targets.push_back(std::make_unique<TargetActions>());
        entry = m_targets.back().get();
        entry->target = target;
        entry->paused = paused;
        m_index[target] = entry;
    }
    entry->slots.push_back({ action, true });
    action->setOriginalTarget(target);
    action->startWithTarget(target);
}

// Empties the slot instead of erasing it, which keeps the indices of running loops valid. The
// local reference holds the action until stop() returns.
void ActionManager::removeSlot(TargetActions& entry, std::size_t index)
{
    // Cleared first so that a stop handler finds the slot already gone.
    RefPtr<Action> action = std::move(entry.slots[index].action);
    entry.slots[index].action = nullptr;
    if (action)
        action->stop();
}

void ActionManager::removeEntryIfEmpty(TargetActions& entry)
{
    const bool empty = std::none_of(entry.slots.begin(), entry.slots.end(), [](const Slot& s) { return s.action; });
    // Without the check on `removed`, a second call for an old entry could erase the index entry
    // of a newer one for the same target.
    if (empty && !entry.removed) {
        entry.removed = true;
        m_index.erase(entry.target);
    }
}

template <class Matches>
void ActionManager::removeWhere(const Node* target, bool firstOnly, Matches matches)
{
    TargetActions* entry = find(target);
    if (!entry)
        return;
    // Reads the size anew each round, since a stop handler may add slots.
    for (std::size_t i = 0; i < entry->slots.size(); ++i)
        if (entry->slots[i].action && matches(*entry->slots[i].action)) {
            removeSlot(*entry, i);
            if (firstOnly)
                break;
        }
    removeEntryIfEmpty(*entry);
}

void ActionManager::removeAction(Action* action)
{
    // Looked up by the original target, which addAction() set to the entry's key; the current
    // target may differ.
    if (action)
        removeWhere(action->getOriginalTarget(), true, [action](const Action& a) { return &a == action; });
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    removeWhere(target, true, [tag](const Action& a) { return a.getTag() == tag; });
}

void ActionManager::removeAllActionsByTag(int tag, Node* target)
{
    removeWhere(target, false, [tag](const Action& a) { return a.getTag() == tag; });
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    removeWhere(target, false, [](const Action&) { return true; });
}

void ActionManager::removeAllActions()
{
    for (std::size_t i = 0; i < m_targets.size(); ++i)
        if (!m_targets[i]->removed)
            removeAllActionsFromTarget(m_targets[i]->target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    if (const TargetActions* entry = find(target))
        for (const Slot& slot : entry->slots)
            if (slot.action && slot.action->getTag() == tag)
                return slot.action.get();
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    const TargetActions* entry = find(target);
    if (!entry)
        return 0;
    return static_cast<std::size_t>(
        std::count_if(entry->slots.begin(), entry->slots.end(), [](const Slot& s) { return s.action; }));
}

std::size_t ActionManager::getNumberOfRunningActionsByTag(const Node* target, int tag) const
{
    const TargetActions* entry = find(target);
    if (!entry)
        return 0;
    return static_cast<std::size_t>(std::count_if(entry->slots.begin(), entry->slots.end(),
        [tag](const Slot& s) { return s.action && s.action->getTag() == tag; }));
}

std::size_t ActionManager::getNumberOfRunningActions() const
{
    std::size_t count = 0;
    for (const auto& [target, entry] : m_index)
        count += getNumberOfRunningActionsInTarget(target);
    return count;
}

// Without an entry nothing is remembered: actions added later follow addAction()'s `paused`
// argument.
void ActionManager::pauseTarget(Node* target)
{
    if (TargetActions* entry = find(target))
        entry->paused = true;
}

void ActionManager::resumeTarget(Node* target)
{
    if (TargetActions* entry = find(target))
        entry->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const
{
    const TargetActions* entry = find(target);
    return entry && entry->paused;
}

void ActionManager::update(int64_t dt)
{
    // Entries added during this pass wait for the next one.
    const std::size_t targetCount = m_targets.size();
    for (std::size_t i = 0; i < targetCount; ++i) {
        TargetActions& entry = *m_targets[i];
        if (entry.removed || entry.paused)
            continue;
        FrameGuard guard(entry.target);
        const std::size_t slotCount = entry.slots.size();
        for (std::size_t j = 0; j < slotCount && !entry.removed && !entry.paused; ++j) {
            // A reference of its own, since the step may remove the action or make the slots move.
            RefPtr<Action> action = entry.slots[j].action;
            if (!action)
                continue;
            // With 16000 a frame, the steps get 0, 16000, 16000: time spent before the first step
            // is not counted.
            const bool fresh = std::exchange(entry.slots[j].fresh, false);
            action->step(fresh ? 0 : dt);
            // A step may have removed its own action; then stop() has already run.
            if (entry.slots[j].action == action && action->isDone()) {
                removeSlot(entry, j);
                removeEntryIfEmpty(entry);
            }
        }
    }
    compact();
}

void ActionManager::compact()
{
    for (auto& entry : m_targets)
        std::erase_if(entry->slots, [](const Slot& s) { return !s.action; });
    std::erase_if(m_targets, [](const auto& entry) { return entry->removed; });
}

} // namespace eng
