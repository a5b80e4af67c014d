#pragma once

#include "engine/assets/Texture.h"
#include "engine/assets/TextureCache.h"

#include <string>

namespace eng {

// The image a widget shows for a file name: none for an empty name (that look
// is left out), else the texture or its placeholder.
inline Texture* loadWidgetImage(const std::string& fileName)
{
    return fileName.empty() ? nullptr : TextureCache::getInstance().addImage(fileName);
}

} // namespace eng
