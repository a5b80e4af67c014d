#pragma once

#include "engine/scene/ScaleTo.h"

namespace eng {

// Multiplies the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);

    void startWithTarget(Node* target) override;

protected:
    ScaleBy() = default;

private:
    float m_factorX { 1 }, m_factorY { 1 };
};

} // namespace eng
