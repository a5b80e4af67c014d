#pragma once

namespace eng::easing {

// Easing curves over progress 0..1; each returns exactly 0 at 0 and 1 at 1.
float bounceOut(float t);
float bounceIn(float t);
float elasticOut(float t, float period);
float easeIn(float t, float rate);
float easeOut(float t, float rate);
float easeInOut(float t, float rate);

} // namespace eng::easing
