#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <string>

namespace eng {

enum class ResolutionPolicy {
    // The design area is stretched over the whole frame in both directions.
    EXACT_FIT,
};

// The drawing surface: its frame size in device pixels (set by tests and by the
// desktop window) and the design resolution the game lays itself out in.
class GLView : public Ref {
public:
    static GLView* create(const std::string& name);
    static GLView* createWithFrameSize(const std::string& name, Size frameSize);

    const std::string& getViewName() const { return m_name; }
    Size getFrameSize() const { return m_frameSize; }
    void setFrameSize(float width, float height);

    // Until a design resolution is set, the design size is the frame size.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return m_designSize; }
    ResolutionPolicy getResolutionPolicy() const { return m_policy; }
    // With exact fit the whole design area is visible.
    Size getVisibleSize() const { return m_designSize; }
    Vec2 getVisibleOrigin() const { return {}; }
    float getScaleX() const;
    float getScaleY() const;

    // The one place where window pixels (origin top-left, y down) become window
    // coordinates of the scene tree (design units, origin bottom-left, y up).
    Vec2 convertFramePoint(Vec2 framePixel) const;

protected:
    GLView() = default;

private:
    std::string m_name;
    Size m_frameSize { 960, 640 };
    Size m_designSize { 960, 640 };
    bool m_designSet { false };
    ResolutionPolicy m_policy { ResolutionPolicy::EXACT_FIT };
};

} // namespace eng
