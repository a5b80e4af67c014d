#include "game/core/GameUtils.h"

#include "engine/assets/Animation.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"

#include <vector>

namespace {

constexpr const char* kFrameExtension = ".png";

eng::Animation* animationOf(const std::vector<eng::SpriteFrame*>& frames, int loops, float delay)
{
    return eng::Animation::create(frames, delay, static_cast<unsigned>(loops));
}

} // namespace

eng::Animation* GameUtils::animationWithImageFiles(const std::string& name, int first, int last, int loops, float delay)
{
    std::vector<eng::SpriteFrame*> frames;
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
    for (int number = first; number <= last; ++number)
        if (eng::SpriteFrame* frame = cache.getSpriteFrameByName(prefix + std::to_string(number) + kFrameExtension))
            frames.push_back(frame);
    return animationOf(frames, loops, delay);
}
