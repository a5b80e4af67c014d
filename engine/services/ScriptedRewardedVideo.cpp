/*
 * Plays the part of a video plugin under the control of its caller: setReady changes a placement's
 * state, show starts it, and finish, fail or click drive what follows. All of them tell the
 * listener through report, which queues the call, so reports come in the order they were posted.
 * At most one video plays at a time, tracked by its placement name.
 */
#include "engine/services/ScriptedRewardedVideo.h"

namespace eng {

void ScriptedRewardedVideo::initialize()
{
    ++m_initializeCount;
}

bool ScriptedRewardedVideo::isReady(const std::string& placement) const
{
    return getPlacementState(placement) == RewardedVideoPlacementState::Ready;
}

void ScriptedRewardedVideo::show(const std::string& placement)
{
    // Nothing is recorded or reported before initialize, for a placement that is not Ready, or
    // while another video plays.
    if (!isInitialized() || !isReady(placement) || !m_playing.empty())
        return;
    m_shown.push_back(placement);
    m_playing = placement;
    report([placement](RewardedVideoListener& listener) { listener.onStart(placement); });
}

void ScriptedRewardedVideo::setReady(const std::string& placement, bool ready)
{
    // The state change is posted before onReady. Repeating setReady(true) posts onReady again, but
    // no second state change.
    setPlacementState(placement, ready ? RewardedVideoPlacementState::Ready : RewardedVideoPlacementState::Waiting);
    if (ready)
        report([placement](RewardedVideoListener& listener) { listener.onReady(placement); });
}

void ScriptedRewardedVideo::finish(const std::string& placement, RewardedVideoFinishState state)
{
    // Finishing a different placement leaves the current video playing, yet onFinish is still
    // reported.
    if (m_playing == placement)
        m_playing.clear();
    report([placement, state](RewardedVideoListener& listener) { listener.onFinish(placement, state); });
}

void ScriptedRewardedVideo::fail(int code, const std::string& message)
{
    m_playing.clear();
    report([code, message](RewardedVideoListener& listener) { listener.onError(code, message); });
}

void ScriptedRewardedVideo::click(const std::string& placement)
{
    report([placement](RewardedVideoListener& listener) { listener.onClick(placement); });
}

void ScriptedRewardedVideo::report(std::function<void(RewardedVideoListener&)> call)
{
    // The listener is looked up when the queued call runs, so one set to null in the meantime gets
    // nothing.
    m_channel.post([this, call = std::move(call)] {
        if (m_listener)
            call(*m_listener);
    });
}

void ScriptedRewardedVideo::setPlacementState(const std::string& placement, RewardedVideoPlacementState state)
{
    const RewardedVideoPlacementState old = getPlacementState(placement);
    m_states[placement] = state;
    if (old != state)
        report([placement, old, state](RewardedVideoListener& listener) {
            listener.onPlacementStateChanged(placement, old, state);
        });
}

RewardedVideoPlacementState ScriptedRewardedVideo::getPlacementState(const std::string& placement) const
{
    auto it = m_states.find(placement);
    return it == m_states.end() ? RewardedVideoPlacementState::NotAvailable : it->second;
}

} // namespace eng
