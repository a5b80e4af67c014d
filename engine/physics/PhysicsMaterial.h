#pragma once

namespace eng {

// What a shape is made of. Recorded with the shape; nothing in the engine moves
// bodies, so none of it changes what a contact check finds.
struct PhysicsMaterial {
    float density { 0 };
    float restitution { 0 };
    float friction { 0 };
};

} // namespace eng
