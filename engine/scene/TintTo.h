#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/ActionInterval.h"

namespace eng {

// Changes the node's colour tint to a colour.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, Color3B color);

    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    TintTo() = default;

private:
    Color3B m_start;
    Color3B m_end;
};

} // namespace eng
