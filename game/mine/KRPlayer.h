#pragma once

#include "engine/base/Geometry.h"

#include <string>

namespace eng {
class Action;
}
class BaseSprite;

// The tags that the miner's animation callers pass.
enum PlayerAnimationTag : int {
    // Passed to the pick swing and the pick break, which ignore it.
    PLAYER_ANIM_STONE_BREAK = 2000,
    PLAYER_ANIM_WALK = 2001,
    // Debris hit the miner; also passed to the ladder climb, which ignores it.
    PLAYER_ANIM_HEAD_HIT = 2002,
    PLAYER_ANIM_DIE = 2003,
};

// The miner sprite's factory and its frame animations, for the mine and, without
// the lamp, the town. Every animation takes its frames from the frame cache that
// the launch fills (no file is read when one starts), runs on the given sprite and
// is returned; a null sprite runs nothing and gives null.
class KRPlayer {
public:
    KRPlayer() = delete;

    // One frame animation: frames "<prefix><n>.png" for n = 1 .. frames.
    struct AnimationSpec {
        // The sheet the frames come from (for the reader; the frames are looked up by name).
        const char* sheet;
        const char* prefix;
        int frames;
        float delay;
        bool forever;
    };

    static constexpr const char* kMineImage = "player.png";
    static constexpr const char* kTownImage = "playerNoLight.png";
    // The walk sheet's frame that shows the miner at rest.
    static constexpr const char* kRestingFrame = "player_5.png";

    // Null only when the sprite cannot be made; a missing image shows its placeholder.
    static BaseSprite* createWithFileName(const std::string& image);

    // The walk (2001), head-hit (2002) or pass-out (2003) loop; any other tag runs nothing and gives null.
    static eng::Action* walkAnimationWithTag(BaseSprite* player, int tag);
    // The town's walk loop; the tag is ignored.
    static eng::Action* walkNoLightAnimationWithTag(BaseSprite* player, int tag);
    // The pick swing, once.
    static eng::Action* stoneBreakAnimationWithTag(BaseSprite* player, int tag);
    // The ladder climb, forever.
    static eng::Action* ladderUpAnimationWithTag(BaseSprite* player, int tag);
    // The pick breaking, once.
    static eng::Action* breakIronPickAnimationWithTag(BaseSprite* player, int tag);

    // What each operation plays: the walk, head-hit and pass-out loops by tag, then the others.
    static const AnimationSpec kWalk;
    static const AnimationSpec kHeadHit;
    static const AnimationSpec kDie;
    static const AnimationSpec kWalkNoLight;
    static const AnimationSpec kStoneBreak;
    static const AnimationSpec kLadderUp;
    static const AnimationSpec kBreakIronPick;

    static eng::Action* run(BaseSprite* player, const AnimationSpec& spec);
};
