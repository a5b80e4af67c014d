#pragma once

#include <cstdint>
#include <vector>

namespace eng {

// The per-pixel rule of a clip group, applied to what the group drew off screen.
//
// `content` is four bytes a pixel, alpha last (the colour order does not matter),
// as blending into a transparent target leaves it: colour already multiplied by
// alpha. It comes back with straight alpha, so it can be
// blended over the frame once, and with every pixel outside the clip cleared. A
// stencil pixel counts when its alpha is above `alphaThreshold` (0..1); at 1 or
// more, every pixel the stencil drew with any alpha counts. Inverted, content
// shows only where the stencil does not count. (At 1 or more the renderer hands
// in the stencil's bare coverage, so every pixel its shapes cover counts.)
namespace ClipMask {

bool stencilCounts(std::uint8_t stencilAlpha, float alphaThreshold);
// Both buffers hold the same number of pixels; `content` is changed in place.
// `premultiplied` false: the content already has straight alpha (one draw written
// unblended) and only the masking is done.
void apply(std::vector<std::uint8_t>& content, const std::vector<std::uint8_t>& stencil, bool inverted,
    float alphaThreshold, bool premultiplied = true);

} // namespace ClipMask

} // namespace eng
