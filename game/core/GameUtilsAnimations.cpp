/*
 * Builds frame animations from numbered pictures and plays the entrance of popups. Frames are
 * gathered from separate image files or from the sprite frame cache, pass through one shared
 * builder and come back wrapped in an action for the caller to run. The cache route finds only
 * what has been loaded, so the methods that take a sheet load it first.
 */
#include "game/core/GameUtils.h"

#include "game/core/SoundManager.h"

#include "engine/assets/Animation.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/ScaleTo.h"
#include "engine/scene/Sequence.h"
#include "engine/ui/Animate.h"

#include <vector>

namespace {

constexpr const char* kFrameExtension = ".png";
constexpr float kSoundVolume = 10.0f;

// One leg of the popup's scaling: how many seconds it takes and the scale it reaches on each axis.
struct ScaleStep {
    float duration;
    float scaleX;
    float scaleY;
};

constexpr ScaleStep kPopUpStart { 0, 0.4f, 0.6f };
// Both axes first overshoot, then the height dips to 1.0 and rises to 1.06 while the width holds
// at 1.15, and at last both settle at full size. The four steps take 0.099 + 0.0462 + 0.0462 +
// 0.066 = 0.2574 seconds.
constexpr ScaleStep kPopUpSteps[] {
    { 0.099f, 1.1f, 1.15f },
    { 0.0462f, 1.15f, 1.0f },
    { 0.0462f, 1.15f, 1.06f },
    { 0.066f, 1.0f, 1.0f },
};

eng::Animation* animationOf(const std::vector<eng::SpriteFrame*>& frames, int loops, float delay)
{
    // The cast would turn a negative loops into a huge unsigned count.
    return eng::Animation::create(frames, delay, static_cast<unsigned>(loops));
}

} // namespace

void GameUtils::popUpAnimation(eng::Node* node)
{
    // Tested before the sound, so a null node stays silent too.
    if (!node)
        return;
    SoundManager::playSoundByTag(SOUND_POPUP_OPEN, kSoundVolume, false);
    // Set at once, not animated, so the first step grows from this scale.
    node->setScale(kPopUpStart.scaleX, kPopUpStart.scaleY);
    std::vector<eng::Action*> steps;
    for (const ScaleStep& step : kPopUpSteps)
        steps.push_back(eng::ScaleTo::create(step.duration, step.scaleX, step.scaleY));
    node->runAction(eng::Sequence::createWithActions(steps));
}

eng::Animation* GameUtils::animationWithImageFiles(const std::string& name, int first, int last, int loops, float delay)
{
    std::vector<eng::SpriteFrame*> frames;
    // Both ends count: the name "blast" with first 1 and last 3 loads blast_1.png, blast_2.png and
    // blast_3.png.
    for (int number = first; number <= last; ++number) {
        eng::Texture* texture = eng::TextureCache::getInstance().addImage(name + "_" + std::to_string(number) + kFrameExtension);
        frames.push_back(eng::SpriteFrame::createWithTexture(texture));
    }
    return animationOf(frames, loops, delay);
}

eng::Animation* GameUtils::animationWithCachedFrames(const std::string& prefix, int first, int last, int loops,
                                                     float delay)
{
    const eng::SpriteFrameCache& cache = eng::SpriteFrameCache::getInstance();
    std::vector<eng::SpriteFrame*> frames;
    // A missing frame shortens the run and leaves no pause: with number 2 of 1 to 4 missing, three
    // frames play, each for the full delay.
    for (int number = first; number <= last; ++number)
        if (eng::SpriteFrame* frame = cache.getSpriteFrameByName(prefix + std::to_string(number) + kFrameExtension))
            frames.push_back(frame);
    return animationOf(frames, loops, delay);
}

eng::Animate* GameUtils::PlayAnimationWithSprites(const std::string& name, int first, int last, int loops, float delay)
{
    return eng::Animate::create(animationWithImageFiles(name, first, last, loops, delay));
}

eng::Animate* GameUtils::playDynamiteBlastAnimation(const std::string& name, int first, int last, int loops,
                                                    float delay)
{
    return PlayAnimationWithSprites(name, first, last, loops, delay);
}

eng::Animate* GameUtils::playBlastAnimation(const std::string& sheet, const std::string& prefix, int first, int last,
                                            int loops, float delay)
{
    // The next line looks the frames up by name, so the sheet must be in the cache by then.
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
    return eng::Animate::create(animationWithCachedFrames(prefix, first, last, loops, delay));
}

eng::Animate* GameUtils::playHelicopterScene(const std::string& sheet, const std::string& prefix, int first, int last,
                                             int loops, float delay)
{
    return playBlastAnimation(sheet, prefix, first, last, loops, delay);
}
