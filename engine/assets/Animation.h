#pragma once

#include "engine/assets/SpriteFrame.h"
#include "engine/base/Ref.h"
#include "engine/base/RefVector.h"

#include <vector>

namespace eng {

// What a frame-animation action plays: frames in order, each shown for
// delayPerUnit seconds, the whole run repeated `loops` times. With
// restoreOriginalFrame the sprite shows the frame it had before the run once the
// action ends.
class Animation : public Ref {
public:
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops = 1);

    const RefVector<SpriteFrame>& getFrames() const { return m_frames; }
    void addSpriteFrame(SpriteFrame* frame);
    float getDelayPerUnit() const { return m_delayPerUnit; }
    void setDelayPerUnit(float delay) { m_delayPerUnit = delay; }
    unsigned getLoops() const { return m_loops; }
    void setLoops(unsigned loops) { m_loops = loops; }
    bool getRestoreOriginalFrame() const { return m_restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }
    // One pass over the frames, in seconds.
    float getDuration() const { return m_delayPerUnit * static_cast<float>(m_frames.size()); }

protected:
    Animation() = default;

private:
    RefVector<SpriteFrame> m_frames;
    float m_delayPerUnit { 0 };
    unsigned m_loops { 1 };
    bool m_restoreOriginalFrame { false };
};

} // namespace eng
