/*
 * Declares a timed scale whose end values are set at init and whose start values are captured when
 * it starts.
 */
#pragma once

#include "engine/scene/ActionInterval.h"

namespace eng {

// Scales to absolute x and y factors.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool initWithDuration(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    ScaleTo() = default;

    // ScaleBy rewrites the ends once the start values are captured, so both pairs are protected.
    float m_startX { 1 }, m_startY { 1 };
    float m_endX { 1 }, m_endY { 1 };
};

} // namespace eng
