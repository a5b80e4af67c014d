#pragma once

#include "engine/base/Geometry.h"

#include <span>
#include <string>
#include <vector>

namespace eng {
class GLView;
}

// The display and resource set-up of the launch: the device class from the
// frame's aspect ratio, the design resolution (exact fit), the content scale,
// the resource search order and the sprite sheets the miners' animations use.
class ResourceSetup {
public:
    ResourceSetup() = delete;

    struct DeviceClass {
        const char* folder;
        eng::Size designResolution;
        bool ipad;
        bool iphoneUHD;
    };

    static const DeviceClass& deviceClassForFrame(eng::Size frame);
    // The device folder first, then the shared folders.
    static std::vector<std::string> searchFolders(const std::string& deviceFolder);
    static std::span<const char* const> spriteSheets();

    // Sets the device-class flags, the view's design resolution, the content
    // scale, the search order, the sizes that missing overlay art takes, and
    // reloads the sprite-frame cache from the sheets.
    static void apply(eng::GLView& view);
};
