#pragma once

#include "engine/base/Geometry.h"

#include <optional>
#include <string>
#include <unordered_map>

namespace eng {

// Sizes of images that are not on disk, so that a placeholder lays out like the
// real art. A name is matched as given, then by its last path component
// ("common/Shop/Buy.png" finds a size registered for "Buy.png").
//
// The manifest is a text file of lines "<name> <width> <height>"; blank lines and
// lines starting with '#' are skipped, a malformed line is skipped and logged.
// Names hold no spaces (the game's image names have none).
class ImageSizeRegistry {
public:
    static ImageSizeRegistry& getInstance();

    void registerSize(const std::string& name, Size size);
    std::optional<Size> getSize(const std::string& name) const;
    // Loads a manifest through FileUtils; returns the number of sizes read
    // (0, logged once, when the file is missing).
    int loadManifest(const std::string& fileName);
    // Parses manifest text; returns the number of sizes read.
    int loadManifestText(const std::string& text);
    void clear() { m_sizes.clear(); }

    // What a missing image measures when nothing is registered for it.
    static constexpr Size kDefaultSize { 64, 64 };

private:
    ImageSizeRegistry() = default;
    std::unordered_map<std::string, Size> m_sizes;
};

} // namespace eng
