#include "engine/assets/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

namespace eng {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

} // namespace

Image::Image(int width, int height, std::vector<std::uint8_t> rgba)
    : m_width(width)
    , m_height(height)
    , m_pixels(std::move(rgba))
{
    if (width <= 0 || height <= 0 || m_pixels.size() != static_cast<std::size_t>(width) * height * kBytesPerPixel) {
        m_width = m_height = 0;
        m_pixels.clear();
    }
}

bool Image::initWithFile(const std::string& fullPath)
{
    return !fullPath.empty() && decode(SDL_RWFromFile(fullPath.c_str(), "rb"));
}

bool Image::initWithData(const std::uint8_t* data, std::size_t size)
{
    return data && size > 0 && decode(SDL_RWFromConstMem(data, static_cast<int>(size)));
}

bool Image::decode(SDL_RWops* source)
{
    if (!source)
        return false;
    SurfacePtr decoded(IMG_Load_RW(source, 1));
    SurfacePtr rgba(decoded ? SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr);
    if (!rgba || SDL_LockSurface(rgba.get()) != 0)
        return false;
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * kBytesPerPixel;
    std::vector<std::uint8_t> pixels(rowBytes * rgba->h);
    const auto* rows = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(pixels.data() + rowBytes * y, rows + static_cast<std::size_t>(rgba->pitch) * y, rowBytes);
    SDL_UnlockSurface(rgba.get());
    *this = Image(rgba->w, rgba->h, std::move(pixels));
    return !isEmpty();
}

bool Image::saveToPNG(const std::string& fullPath) const
{
    if (isEmpty())
        return false;
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(m_pixels.data()), m_width, m_height,
        32, m_width * kBytesPerPixel, SDL_PIXELFORMAT_RGBA32));
    return surface && IMG_SavePNG(surface.get(), fullPath.c_str()) == 0;
}

std::vector<std::uint8_t> Image::takePixels()
{
    std::vector<std::uint8_t> pixels = std::move(m_pixels);
    m_pixels.clear();
    m_width = m_height = 0;
    return pixels;
}

} // namespace eng
