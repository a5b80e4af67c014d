#pragma once

#include "engine/assets/Animation.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/ActionInterval.h"

namespace eng {

class Sprite;

// Plays an Animation on a sprite: frame i shows from i x delay until the next
// frame is due, the run repeats the animation's loop count (0 plays once), and
// the last frame stays at the end. With the animation's restore flag the sprite
// gets back the frame it had before, when the run ends or is stopped.
// A target that is not a sprite is left alone.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    bool initWithAnimation(Animation* animation);

    Animation* getAnimation() const { return m_animation; }
    // The frame index last shown in this run (-1 before the first).
    int getCurrentFrameIndex() const { return m_shownIndex; }

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    void stop() override;

protected:
    Animate() = default;

private:
    Sprite* sprite() const;

    RefPtr<Animation> m_animation;
    RefPtr<SpriteFrame> m_originalFrame;
    unsigned m_loops { 1 };
    int m_shownIndex { -1 };
};

} // namespace eng
