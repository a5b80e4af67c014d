/*
 * Builds textures from decoded images, raw RGBA buffers or a bare size, and looks after the slot
 * that holds the renderer's own object. Images pass through the raw buffer path and its size
 * check, while placeholders skip it and stay without pixels. New textures are autoreleased, so a
 * caller that keeps one has to retain it.
 */
#include "engine/assets/Texture.h"

#include "engine/assets/Image.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng {

Texture* Texture::createWithImage(Image&& image, const std::string& fileName)
{
    // Read before the call, because arguments may be evaluated in any order and takePixels empties
    // the image.
    const int width = image.getWidth();
    const int height = image.getHeight();
    return createWithRGBA(width, height, image.takePixels(), fileName);
}

Texture* Texture::createWithRGBA(int width, int height, std::vector<std::uint8_t> rgba, const std::string& fileName)
{
    // Widening the width first keeps the product out of int arithmetic.
    if (width <= 0 || height <= 0
        || rgba.size() != static_cast<std::size_t>(width) * height * Image::kBytesPerPixel)
        return nullptr;
    auto* texture = new Texture();
    texture->m_width = width;
    texture->m_height = height;
    texture->m_pixels = std::move(rgba);
    texture->m_fileName = fileName;
    texture->autorelease();
    return texture;
}

Texture* Texture::createPlaceholder(const std::string& fileName, Size size)
{
    auto* texture = new Texture();
    texture->m_width = std::max(1, static_cast<int>(std::lround(size.width)));
    texture->m_height = std::max(1, static_cast<int>(std::lround(size.height)));
    texture->m_fileName = fileName;
    texture->m_placeholder = true;
    texture->autorelease();
    return texture;
}

Texture::~Texture()
{
    releaseRendererHandle();
}

void Texture::setRendererHandle(void* handle, RendererRelease release)
{
    releaseRendererHandle();
    m_rendererHandle = handle;
    m_rendererRelease = std::move(release);
}

void Texture::releaseRendererHandle()
{
    // Both members are cleared before the callback runs, so a nested call finds an empty slot and
    // cannot release twice.
    void* handle = std::exchange(m_rendererHandle, nullptr);
    RendererRelease release = std::exchange(m_rendererRelease, nullptr);
    if (handle && release)
        release(handle);
}

} // namespace eng
