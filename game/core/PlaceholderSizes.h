#pragma once

#include "engine/base/Geometry.h"

// The sizes that the shared overlays' art takes while the art is missing, so that
// the generic popup, the toast and the busy indicator lay out as they do with it:
// the full-window backgrounds cover the design area, the panels and buttons have
// a size of their own. A size registered before (a test, a manifest) is kept; an
// image on disk is measured as it is.
class PlaceholderSizes {
public:
    PlaceholderSizes() = delete;

    static void registerFor(eng::Size designResolution);
};
