#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Image;

// Pixels the renderer can draw, plus what layout code needs: the pixel size (the
// content size of a sprite at content scale 1.0) and the file name it came from.
//
// A placeholder stands in for a missing image: it has a size (from the
// ImageSizeRegistry or the default) and a file name but no pixels; the desktop
// renderer draws it as a box labelled with the file name.
//
// The renderer keeps its own GPU object in the renderer slot; eng_assets never
// sees what it is. The slot's release function runs when the slot is replaced,
// cleared or the texture dies.
class Texture : public Ref {
public:
    using RendererRelease = std::function<void(void* handle)>;

    // Takes the image's pixels. Null when the image is empty.
    static Texture* createWithImage(Image&& image, const std::string& fileName);
    // Raw RGBA rows from the top (text rasters, tests). Null when the buffer does
    // not hold width x height pixels.
    static Texture* createWithRGBA(int width, int height, std::vector<std::uint8_t> rgba, const std::string& fileName = {});
    // A pixel-less stand-in of the given size (at least 1 x 1).
    static Texture* createPlaceholder(const std::string& fileName, Size size);

    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    Size getContentSize() const { return { static_cast<float>(m_width), static_cast<float>(m_height) }; }
    // RGBA, straight alpha, rows from the top; empty for a placeholder.
    const std::vector<std::uint8_t>& getPixels() const { return m_pixels; }
    // The name the game asked for ("Play_Btn.png"), or a label for generated textures.
    const std::string& getFileName() const { return m_fileName; }
    // The resolved file, empty for placeholders and generated textures.
    const std::string& getFullPath() const { return m_fullPath; }
    void setFullPath(const std::string& fullPath) { m_fullPath = fullPath; }
    bool isPlaceholder() const { return m_placeholder; }

    void setRendererHandle(void* handle, RendererRelease release);
    void* getRendererHandle() const { return m_rendererHandle; }
    void releaseRendererHandle();

protected:
    Texture() = default;
    ~Texture() override;

private:
    int m_width { 0 };
    int m_height { 0 };
    std::vector<std::uint8_t> m_pixels;
    std::string m_fileName;
    std::string m_fullPath;
    bool m_placeholder { false };
    void* m_rendererHandle { nullptr };
    RendererRelease m_rendererRelease;
};

} // namespace eng
