#pragma once

#include "engine/base/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

// Per-target timed callbacks. Time is kept in whole microseconds so that timers of
// 0.02, 0.03 or 0.3 s fire at exact, repeatable counts whatever the frame length.
//
// - The first call comes one interval after scheduling (or after the delay, when
//   one is given); an interval of 0 means once per frame, from the next frame on.
// - A timer shorter than the frame fires once per whole interval elapsed and keeps
//   the remainder; each call's dt is the time it accounts for (its interval, the
//   delay for the first call, the frame's dt for per-frame timers).
// - `repeat` counts the calls after the first (REPEAT_FOREVER: until unscheduled).
// - Scheduling a key that is already scheduled on the target only changes its
//   interval (callback, repeat and delay stay); the next call comes one new
//   interval after the previous call (or after scheduling), the time accumulated
//   since then is kept. A first call still waiting out its delay keeps it.
// - Callbacks may schedule and unschedule anything, themselves included; timers
//   added during an update start counting with the next update.
// The scheduler does not own its targets: a node unschedules itself on cleanup and
// destruction. The target is kept alive for the duration of each call.
class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned REPEAT_FOREVER = 0xffffffffu;

    static int64_t toMicroseconds(float seconds);

    void schedule(Callback callback, Ref* target, const std::string& key, float interval, unsigned repeat,
        float delay, bool paused);
    void schedule(Callback callback, Ref* target, const std::string& key, float interval, bool paused)
    {
        schedule(std::move(callback), target, key, interval, REPEAT_FOREVER, 0, paused);
    }
    void scheduleOnce(Callback callback, Ref* target, const std::string& key, float delay, bool paused)
    {
        schedule(std::move(callback), target, key, 0, 0, delay, paused);
    }

    void unschedule(const std::string& key, Ref* target);
    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const Ref* target) const;
    // Interval of a scheduled key in seconds, or a negative value when not scheduled.
    float getInterval(const std::string& key, const Ref* target) const;

    // Pause state lives with the target's timers; a target with none has no state.
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    void update(int64_t dtMicroseconds);

private:
    struct Timer {
        std::string key;
        Callback callback;
        int64_t interval { 0 };
        int64_t untilNext { 0 };
        int64_t accumulated { 0 };
        unsigned remaining { 0 };
        // The first call waits for the delay given, not for an interval.
        bool delayPending { false };
        bool removed { false };
    };
    struct TargetTimers {
        Ref* target { nullptr };
        bool paused { false };
        bool removed { false };
        std::vector<std::unique_ptr<Timer>> timers;
    };

    TargetTimers* findTarget(const Ref* target) const;
    Timer* findTimer(const std::string& key, const Ref* target) const;
    void fireTimer(TargetTimers& entry, Timer& timer, int64_t dt);
    void removeTarget(TargetTimers& entry);
    void compact();

    std::vector<std::unique_ptr<TargetTimers>> m_targets;
    std::unordered_map<const Ref*, TargetTimers*> m_index;
};

} // namespace eng
