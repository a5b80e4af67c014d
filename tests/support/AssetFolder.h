#pragma once

#include "engine/base/Geometry.h"

#include <string>

namespace test {

// A temporary asset root for one test: points FileUtils at a fresh folder (and
// the writable path at a subfolder of it), clears every asset cache and the
// missing-asset log, and removes the folder and clears the caches again when it
// goes. Fixtures are written into it by the test itself.
class AssetFolder {
public:
    AssetFolder();
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;
    ~AssetFolder();

    const std::string& root() const { return m_root; }
    // Full path of a name under the root.
    std::string path(const std::string& relative) const;
    // Writes text to root/relative, creating folders; returns the full path.
    std::string writeText(const std::string& relative, const std::string& text) const;
    // Writes a PNG of one colour; returns the full path.
    std::string writePng(const std::string& relative, int width, int height,
        eng::Color4B colour = eng::Color4B::WHITE) const;
    std::string writeJpeg(const std::string& relative, int width, int height,
        eng::Color4B colour = eng::Color4B::WHITE) const;

private:
    std::string m_root;
};

} // namespace test
