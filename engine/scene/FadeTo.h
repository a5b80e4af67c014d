#pragma once

#include "engine/scene/ActionInterval.h"

#include <cstdint>

namespace eng {

// Changes the node's own opacity to a value.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool initWithDuration(float duration, uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    FadeTo() = default;

private:
    float m_start { 255 };
    float m_end { 255 };
};

} // namespace eng
