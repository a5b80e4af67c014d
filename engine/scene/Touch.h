#pragma once

#include "engine/base/Geometry.h"

namespace eng {

// One finger (or the mouse) from press to release, in window coordinates: design
// units with y up from the lower-left corner, the space the scene tree uses.
class Touch {
public:
    Touch() = default;
    Touch(int id, Vec2 location)
        : m_id(id)
        , m_location(location)
        , m_previousLocation(location)
        , m_startLocation(location)
    {
    }

    int getId() const { return m_id; }
    Vec2 getLocation() const { return m_location; }
    Vec2 getPreviousLocation() const { return m_previousLocation; }
    Vec2 getStartLocation() const { return m_startLocation; }
    Vec2 getDelta() const { return m_location - m_previousLocation; }

    void moveTo(Vec2 location)
    {
        m_previousLocation = m_location;
        m_location = location;
    }

private:
    int m_id { 0 };
    Vec2 m_location;
    Vec2 m_previousLocation;
    Vec2 m_startLocation;
};

} // namespace eng
