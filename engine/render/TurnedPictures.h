#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace eng {

class Texture;

// Large see-through pictures drawn turned (a vignette on a shaking view). SDL's
// software renderer blends each pixel of a turned texture with two 64-bit
// divisions and its general per-channel blend, about 13 ns a pixel; a picture
// the size of the frame costs more than the frame has. Here the same triangles
// are walked with the same integer edge functions, top-left rule and texel
// choice, the divisions replaced by a running quotient, and each pixel blended
// by the same arithmetic, into the frame's pixels read back and copied in again
// unblended. Fully transparent texels (a ring's clear middle) leave their pixels
// as they are, as the blend would. The pixels are SDL's own.
class TurnedPictures {
public:
    TurnedPictures() = default;
    ~TurnedPictures();
    TurnedPictures(const TurnedPictures&) = delete;
    TurnedPictures& operator=(const TurnedPictures&) = delete;

    // Draws the triangles (frame pixels, SDL's texture coordinates) of one colour
    // throughout, blended, from `texture`'s RGBA texels into the current target
    // (ARGB8888, `width` x `height`, cut by `clip`). False, having drawn nothing,
    // when they are too small to be worth it or not of that kind.
    bool draw(SDL_Renderer* renderer, const Texture& texture, const SDL_Vertex* vertices, std::size_t vertexCount,
        const int* indices, std::size_t indexCount, int width, int height, const std::optional<SDL_Rect>& clip);
    void clear();
    // Pictures drawn this way since the count was last reset.
    int drawn() const { return m_drawn; }
    void resetCount() { m_drawn = 0; }

    // One triangle blended into `pixels` (ARGB8888 rows of `area`, which lies in
    // a target cut to `bounds`), as SDL's software renderer blends it.
    static void blendTriangle(const std::uint8_t* rgba, int texWidth, int texHeight, const SDL_Vertex* corners,
        std::uint32_t* pixels, const SDL_Rect& area, const SDL_Rect& bounds);

private:
    SDL_Texture* m_upload { nullptr };
    int m_uploadWidth { 0 }, m_uploadHeight { 0 };
    std::vector<std::uint32_t> m_pixels;
    int m_drawn { 0 };
};

} // namespace eng
