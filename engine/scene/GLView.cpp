/*
 * Keeps the frame size and the design size apart and derives a scale for each axis from them,
 * which convertFramePoint uses to map pixels.
 */
#include "engine/scene/GLView.h"

namespace eng {

GLView* GLView::create(const std::string& name)
{
    auto* view = new GLView();
    view->m_name = name;
    view->autorelease();
    return view;
}

GLView* GLView::createWithFrameSize(const std::string& name, Size frameSize)
{
    GLView* view = create(name);
    view->setFrameSize(frameSize.width, frameSize.height);
    return view;
}

void GLView::setFrameSize(float width, float height)
{
    m_frameSize = { width, height };
    // Once a design size is set, resizing the frame changes only the scales.
    if (!m_designSet)
        m_designSize = m_frameSize;
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    if (width <= 0 || height <= 0)
        return;
    m_designSize = { width, height };
    m_policy = policy;
    m_designSet = true;
}

float GLView::getScaleX() const
{
    return m_designSize.width > 0 ? m_frameSize.width / m_designSize.width : 1.0f;
}

float GLView::getScaleY() const
{
    return m_designSize.height > 0 ? m_frameSize.height / m_designSize.height : 1.0f;
}

Vec2 GLView::convertFramePoint(Vec2 framePixel) const
{
    // The flip is done in pixels, before scaling: with a 960x640 frame and a 480x320 design, pixel
    // (96, 64) becomes (48, 288).
    return { framePixel.x / getScaleX(), (m_frameSize.height - framePixel.y) / getScaleY() };
}

} // namespace eng
