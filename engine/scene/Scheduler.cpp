/*
 * Keeps timers grouped by target, with a hash index for lookup and a vector that fixes the order
 * of calls. Each update walks the vector, adds the frame's time to the timers of unpaused targets
 * and calls those that are due. Since callbacks may change the schedule during the walk, removal
 * only marks timers and entries, and the update's last step erases them. Lookups therefore skip
 * marked timers, and a removed target leaves the index at once.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr double kMicrosecondsPerSecond = 1e6;

float toSeconds(int64_t microseconds)
{
    return static_cast<float>(static_cast<double>(microseconds) / kMicrosecondsPerSecond);
}

} // namespace

int64_t Scheduler::toMicroseconds(float seconds)
{
    // Rounding matters: 0.02f is slightly below 0.02, and truncation would give 19999 instead of
    // 20000. Zero and negative times become 0, which as an interval means once per frame.
    return seconds <= 0 ? 0 : std::llround(static_cast<double>(seconds) * kMicrosecondsPerSecond);
}

void Scheduler::schedule(Callback callback, Ref* target, const std::string& key, float interval, unsigned repeat,
    float delay, bool paused)
{
    if (!callback || !target)
        return;
    const int64_t intervalUs = toMicroseconds(interval);
    if (Timer* existing = findTimer(key, target)) {
        existing->interval = intervalUs;
        // The accumulated time stays, so a timer 0.3 s into its wait that is changed to 0.5 s
        // fires 0.2 s later.
        if (!existing->delayPending)
            existing->untilNext = intervalUs;
        return;
    }
    TargetTimers* entry = findTarget(target);
    if (!entry) {
        m_targets.push_back(std::make_unique<TargetTimers>());
        entry = m_targets.back().get();
        entry->target = target;
        // Only a new entry takes the paused argument; a target that already has timers keeps its
        // state.
        entry->paused = paused;
        m_index[target] = entry;
    }
    auto timer = std::make_unique<Timer>();
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = intervalUs;
    timer->delayPending = toMicroseconds(delay) > 0;
    timer->untilNext = timer->delayPending ? toMicroseconds(delay) : intervalUs;
    timer->remaining = repeat;
    entry->timers.push_back(std::move(timer));
}

Scheduler::TargetTimers* Scheduler::findTarget(const Ref* target) const
{
    auto it = m_index.find(target);
    return it == m_index.end() ? nullptr : it->second;
}

Scheduler::Timer* Scheduler::findTimer(const std::string& key, const Ref* target) const
{
    const TargetTimers* entry = findTarget(target);
    if (!entry)
        return nullptr;
    for (const auto& timer : entry->timers)
        if (!timer->removed && timer->key == key)
            return timer.get();
    return nullptr;
}

void Scheduler::unschedule(const std::string& key, Ref* target)
{
    TargetTimers* entry = findTarget(target);
    if (!entry)
        return;
    bool anyLeft = false;
    for (auto& timer : entry->timers) {
        if (!timer->removed && timer->key == key) {
            timer->removed = true;
            timer->callback = nullptr;
        }
        anyLeft = anyLeft || !timer->removed;
    }
    // With its last timer the target loses its entry, and its pause state with it.
    if (!anyLeft)
        removeTarget(*entry);
}

void Scheduler::unscheduleAllForTarget(Ref* target)
{
    if (TargetTimers* entry = findTarget(target))
        removeTarget(*entry);
}

void Scheduler::unscheduleAll()
{
    for (auto& entry : m_targets)
        if (!entry->removed)
            removeTarget(*entry);
}

// Leaves the entry in the vector, where a running update may still refer to it. With the index
// cleared, scheduling on the target again makes a fresh entry.
void Scheduler::removeTarget(TargetTimers& entry)
{
    for (auto& timer : entry.timers) {
        timer->removed = true;
        timer->callback = nullptr;
    }
    entry.removed = true;
    m_index.erase(entry.target);
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const
{
    return findTimer(key, target) != nullptr;
}

float Scheduler::getInterval(const std::string& key, const Ref* target) const
{
    const Timer* timer = findTimer(key, target);
    return timer ? toSeconds(timer->interval) : -1.0f;
}

void Scheduler::pauseTarget(Ref* target)
{
    if (TargetTimers* entry = findTarget(target))
        entry->paused = true;
}

void Scheduler::resumeTarget(Ref* target)
{
    if (TargetTimers* entry = findTarget(target))
        entry->paused = false;
}

bool Scheduler::isTargetPaused(const Ref* target) const
{
    const TargetTimers* entry = findTarget(target);
    return entry && entry->paused;
}

void Scheduler::update(int64_t dt)
{
    // Both counts are taken beforehand, so targets and timers added by callbacks wait for the next
    // update. The vectors may grow meanwhile, but references to their elements stay valid because
    // these are held by pointer.
    const std::size_t targetCount = m_targets.size();
    for (std::size_t i = 0; i < targetCount; ++i) {
        TargetTimers& entry = *m_targets[i];
        if (entry.removed || entry.paused)
            continue;
        FrameGuard guard(entry.target);
        const std::size_t timerCount = entry.timers.size();
        for (std::size_t j = 0; j < timerCount && !entry.removed; ++j) {
            Timer& timer = *entry.timers[j];
            if (!timer.removed)
                fireTimer(entry, timer, dt);
        }
    }
    compact();
}

void Scheduler::fireTimer(TargetTimers& entry, Timer& timer, int64_t dt)
{
    timer.accumulated += dt;
    // A 20 ms timer in a 50 ms frame fires twice and keeps 10 ms. The flags are tested again each
    // time because the call may remove or pause the target.
    while (!timer.removed && !entry.removed && !entry.paused && timer.accumulated >= timer.untilNext) {
        // A per-frame timer accounts for the whole frame; a timed one for one period.
        const int64_t covered = timer.untilNext == 0 ? timer.accumulated : timer.untilNext;
        timer.accumulated -= covered;
        timer.untilNext = timer.interval;
        timer.delayPending = false;
        // A repeat of 2 gives three calls, made with 2, 1 and 0 remaining.
        const bool last = timer.remaining == 0;
        if (!last && timer.remaining != REPEAT_FOREVER)
            --timer.remaining;
        Callback callback = timer.callback; // the call may unschedule and so clear it
        // Unscheduling before the call lets the callback schedule the same key as a new timer.
        if (last)
            unschedule(timer.key, entry.target);
        callback(toSeconds(covered));
        if (covered == 0 || timer.untilNext == 0)
            break; // per-frame timers fire once per frame
    }
}

// Removed timers and targets stay in place until the end of the next update, so
// that removing many targets (a large subtree's cleanup) stays linear.
void Scheduler::compact()
{
    for (auto& entry : m_targets)
        std::erase_if(entry->timers, [](const auto& timer) { return timer->removed; });
    std::erase_if(m_targets, [](const auto& entry) { return entry->removed; });
}

} // namespace eng
