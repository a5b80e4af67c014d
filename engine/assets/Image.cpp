/*
 * Decodes, converts, blends and saves images held as one packed RGBA buffer. Both file and memory
 * input become an SDL_RWops, go through decode and end in initWithSurface, which replaces the
 * whole object only after the pixels are copied out. Saving goes the other way and lends the
 * buffer to SDL without a copy. The sized constructor keeps the invariant the rest relies on: the
 * buffer holds exactly width * height * 4 bytes, or the image is empty.
 */
#include "engine/assets/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace eng {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The surface borrows the pixels; it must not outlive the image.
SurfacePtr borrowSurface(const Image& image)
{
    if (image.isEmpty())
        return nullptr;
    // SDL asks for a mutable pointer, although the savers only read through it.
    auto* pixels = const_cast<std::uint8_t*>(image.getPixels().data());
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormatFrom(pixels, image.getWidth(), image.getHeight(), 32,
        image.getWidth() * Image::kBytesPerPixel, SDL_PIXELFORMAT_RGBA32));
}

} // namespace

Image::Image(int width, int height, std::vector<std::uint8_t> rgba)
    : m_width(width)
    , m_height(height)
    , m_pixels(std::move(rgba))
{
    // A 2x3 image must bring 24 bytes; any other count leaves the image empty. The cast makes the
    // product a std::size_t instead of an int.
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
    // The 1 makes SDL_image close the source even when decoding fails, so it must not be closed
    // again here.
    SurfacePtr decoded(IMG_Load_RW(source, 1));
    return decoded && initWithSurface(decoded.get());
}

bool Image::initWithSurface(SDL_Surface* surface)
{
    SurfacePtr rgba(surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0) : nullptr);
    // SDL requires the lock before pixels are read from a surface that needs it. A failure up to
    // here leaves this image as it was.
    if (!rgba || SDL_LockSurface(rgba.get()) != 0)
        return false;
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * kBytesPerPixel;
    std::vector<std::uint8_t> pixels(rowBytes * rgba->h);
    const auto* rows = static_cast<const std::uint8_t*>(rgba->pixels);
    // Rows are copied one at a time because a surface's pitch may exceed rowBytes, and that
    // padding must not enter the packed buffer.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(pixels.data() + rowBytes * y, rows + static_cast<std::size_t>(rgba->pitch) * y, rowBytes);
    SDL_UnlockSurface(rgba.get());
    *this = Image(rgba->w, rgba->h, std::move(pixels));
    return !isEmpty();
}

bool Image::saveToPNG(const std::string& fullPath) const
{
    // An empty image yields a null surface, so nothing is written and the result is false.
    const SurfacePtr surface = borrowSurface(*this);
    return surface && IMG_SavePNG(surface.get(), fullPath.c_str()) == 0;
}

bool Image::saveToJPEG(const std::string& fullPath, int quality) const
{
    const SurfacePtr surface = borrowSurface(*this);
    return surface && IMG_SaveJPG(surface.get(), fullPath.c_str(), quality) == 0;
}

Image Image::transparent(int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    return Image(width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * kBytesPerPixel, 0));
}

void Image::blendOver(const Image& source, int x, int y)
{
    // Clips in target coordinates. With x = -2, a source 5 wide and a target 10 wide, left is 0
    // and right is 3, so source columns 2 to 4 land on target columns 0 to 2.
    const int left = std::max(0, x);
    const int top = std::max(0, y);
    const int right = std::min(m_width, x + source.m_width);
    const int bottom = std::min(m_height, y + source.m_height);
    for (int row = top; row < bottom; ++row) {
        const std::uint8_t* from = &source.m_pixels[(static_cast<std::size_t>(row - y) * source.m_width + (left - x)) * kBytesPerPixel];
        std::uint8_t* to = &m_pixels[(static_cast<std::size_t>(row) * m_width + left) * kBytesPerPixel];
        for (int column = left; column < right; ++column, from += kBytesPerPixel, to += kBytesPerPixel) {
            if (from[3] == 0)
                continue;
            // In both cases the blend would give the source pixel back, so it is copied whole.
            // Past this point both alphas are above zero.
            if (from[3] == 255 || to[3] == 0) {
                std::memcpy(to, from, kBytesPerPixel);
                continue;
            }
            const float sourceAlpha = from[3] / 255.0f;
            const float targetAlpha = to[3] / 255.0f;
            // Colours are weighted by alpha and divided by the result to stay straight. Source 200
            // at alpha 128 over an opaque 100 gives about 100.4 + 49.8, stored as 150.
            const float alpha = sourceAlpha + targetAlpha * (1 - sourceAlpha);
            for (int channel = 0; channel < 3; ++channel) {
                const float blended = (from[channel] * sourceAlpha + to[channel] * targetAlpha * (1 - sourceAlpha)) / alpha;
                to[channel] = static_cast<std::uint8_t>(std::lround(blended));
            }
            to[3] = static_cast<std::uint8_t>(std::lround(alpha * 255));
        }
    }
}

std::vector<std::uint8_t> Image::takePixels()
{
    std::vector<std::uint8_t> pixels = std::move(m_pixels);
    // A moved-from vector has no specified contents, so it is cleared to match the zero size.
    m_pixels.clear();
    m_width = m_height = 0;
    return pixels;
}

} // namespace eng
