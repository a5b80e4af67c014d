#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SDL_RWops;
struct SDL_Surface;

namespace eng {

// Decoded pixels: tightly packed RGBA, 8 bits per channel, rows from the top,
// straight (not premultiplied) alpha. PNG and JPEG decode through SDL2_image.
class Image {
public:
    Image() = default;
    Image(int width, int height, std::vector<std::uint8_t> rgba);
    // Fully transparent pixels.
    static Image transparent(int width, int height);

    // Decodes the file at a full path. False (and the image stays empty) when the
    // file is missing or not an image.
    bool initWithFile(const std::string& fullPath);
    bool initWithData(const std::uint8_t* data, std::size_t size);
    // Copies a surface of any pixel format (the surface stays the caller's).
    bool initWithSurface(SDL_Surface* surface);
    // Writes a PNG (used by tests to make fixtures, and by tools).
    bool saveToPNG(const std::string& fullPath) const;
    bool saveToJPEG(const std::string& fullPath, int quality = 90) const;

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    bool isEmpty() const { return m_width <= 0 || m_height <= 0; }
    const std::vector<std::uint8_t>& getPixels() const { return m_pixels; }
    // Draws `source` over this image with its top-left at (x, y), clipped to this
    // image (straight-alpha "over").
    void blendOver(const Image& source, int x, int y);

    // Hands the pixels over (to a texture) and leaves the image empty.
    std::vector<std::uint8_t> takePixels();

    static constexpr int kBytesPerPixel = 4;

private:
    // Takes ownership of `source` (closed here in every case).
    bool decode(SDL_RWops* source);

    int m_width { 0 };
    int m_height { 0 };
    std::vector<std::uint8_t> m_pixels;
};

} // namespace eng
