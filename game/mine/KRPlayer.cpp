/*
 * Starts the miner's frame animations from a set of fixed specs. The animation methods just choose
 * a spec, and run turns it into an action and starts it on the sprite. Only walkAnimationWithTag
 * lets the tag decide; the others ignore it.
 */
#include "game/mine/KRPlayer.h"

#include "game/core/BaseSprite.h"
#include "game/core/GameUtils.h"

#include "engine/scene/RepeatForever.h"
#include "engine/ui/Animate.h"

// One cycle takes 17 * 0.03 = 0.51 s.
const KRPlayer::AnimationSpec KRPlayer::kWalk { "playerwalk.plist", "player_", 17, 0.03f, true };
const KRPlayer::AnimationSpec KRPlayer::kHeadHit { "headHit.plist", "headHit", 14, 0.05f, true };
const KRPlayer::AnimationSpec KRPlayer::kDie { "playerDie.plist", "playerDie", 19, 0.05f, true };
const KRPlayer::AnimationSpec KRPlayer::kWalkNoLight { "noLightPlayer.plist", "noLightPlayer_", 17, 0.03f, true };
const KRPlayer::AnimationSpec KRPlayer::kStoneBreak { "playerStoneBreak.plist", "playerStoneBreak_", 16, 0.03f, false };
const KRPlayer::AnimationSpec KRPlayer::kLadderUp { "LadderClimb.plist", "LadderClimb_", 11, 0.035f, true };
// Plays once, for 30 * 0.03 = 0.9 s.
const KRPlayer::AnimationSpec KRPlayer::kBreakIronPick { "playerPickBreak.plist", "playerPickBreak_", 30, 0.03f, false };

namespace {

struct TaggedLoop {
    int tag;
    const KRPlayer::AnimationSpec* spec;
};

// Holds addresses, not copies, so a changed spec needs no change here. A new loop chosen by tag
// needs a row, or its tag gives null.
const TaggedLoop kLoopsByTag[] {
    { PLAYER_ANIM_WALK, &KRPlayer::kWalk },
    { PLAYER_ANIM_HEAD_HIT, &KRPlayer::kHeadHit },
    { PLAYER_ANIM_DIE, &KRPlayer::kDie },
};

} // namespace

BaseSprite* KRPlayer::createWithFileName(const std::string& image)
{
    return BaseSprite::createWithFileName(image);
}

// Does not stop what already runs on the sprite; a caller that changes from one loop to another
// has to end the first.
eng::Action* KRPlayer::run(BaseSprite* player, const AnimationSpec& spec)
{
    if (!player)
        return nullptr;
    eng::Animate* animate
        = eng::Animate::create(GameUtils::animationWithCachedFrames(spec.prefix, 1, spec.frames, 1, spec.delay));
    if (!animate)
        return nullptr;
    // The cast gives both branches one type, which the conditional needs.
    eng::Action* action = spec.forever ? static_cast<eng::Action*>(eng::RepeatForever::create(animate)) : animate;
    return player->runAction(action);
}

eng::Action* KRPlayer::walkAnimationWithTag(BaseSprite* player, int tag)
{
    for (const TaggedLoop& loop : kLoopsByTag)
        if (loop.tag == tag)
            return run(player, *loop.spec);
    return nullptr;
}

eng::Action* KRPlayer::walkNoLightAnimationWithTag(BaseSprite* player, int)
{
    return run(player, kWalkNoLight);
}

eng::Action* KRPlayer::stoneBreakAnimationWithTag(BaseSprite* player, int)
{
    return run(player, kStoneBreak);
}

eng::Action* KRPlayer::ladderUpAnimationWithTag(BaseSprite* player, int)
{
    return run(player, kLadderUp);
}

eng::Action* KRPlayer::breakIronPickAnimationWithTag(BaseSprite* player, int)
{
    return run(player, kBreakIronPick);
}
