#pragma once

#include "engine/base/Geometry.h"

#include <string>

namespace eng {

class Texture;

// How a missing image looks on screen: a box in a colour that depends only on the
// file name (so the same image looks the same on every screen and every run), with
// the name written inside.
namespace PlaceholderArt {

Color3B colorForName(const std::string& fileName);
// The name as it is written inside the box: the last path component.
std::string captionForName(const std::string& fileName);
// The caption rasterised with the fallback font at `pixelSize`, light with a dark
// outline so it reads on any box colour; autoreleased, null for an empty name.
Texture* createCaption(const std::string& fileName, float pixelSize);
// The pixel size of that caption, found without drawing it (0 x 0 for an empty name).
Size captionSize(const std::string& fileName, float pixelSize);

} // namespace PlaceholderArt

} // namespace eng
