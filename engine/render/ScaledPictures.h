#pragma once

#include <SDL.h>

#include <cstdint>
#include <span>
#include <vector>

namespace eng {

class Texture;

// Pictures kept stretched to the size they are shown at, with the parts of them
// that are not fully transparent. Under linear filtering SDL's software renderer
// stretches a picture at every draw: opaque art bilinearly onto the frame,
// see-through art through two scratch pictures of its own (converted, then
// stretched) before its general blitter blends it, modulating every pixel by the
// draw's tint and fade. A picture drawn at the same size and colour frame after
// frame (the mine's tiles, a vignette round the player) is stretched and tinted
// once here and copied unscaled from then on: opaque ones without a blend (the
// very pixels SDL's stretch writes), see-through ones by SDL's fast blitter and
// only where they show. The stretch is SDL's own linear one; the two blitters
// round differently, by up to a few levels of a channel.
//
// A picture is made on the second frame in a row that asks for it (or at once
// when asked to), so that one shown at a new size every frame (a zoom) is not
// stretched twice a frame.
class ScaledPictures {
public:
    struct Picture {
        SDL_Texture* texture { nullptr };
        int width { 0 }, height { 0 };
        // In the picture's pixels; together they hold every pixel with any alpha.
        std::vector<SDL_Rect> parts;
    };

    ScaledPictures() = default;
    ~ScaledPictures();
    ScaledPictures(const ScaledPictures&) = delete;
    ScaledPictures& operator=(const ScaledPictures&) = delete;

    void beginFrame() { ++m_frame; }
    // `source` (texels of `texture`) stretched to `width` x `height` and tinted
    // and faded by `colour` (ARGB8888, to be blended unmodulated): null while it
    // is not worth making (unless `atOnce`), or when it cannot be made.
    const Picture* find(SDL_Renderer* renderer, const Texture& texture, const SDL_Rect& source, int width,
        int height, SDL_Color colour, bool atOnce = false);
    // Forgets every picture of a texture that is going away.
    void forget(const Texture* texture);
    void clear();
    std::size_t size() const { return m_kept.size(); }

    // The rectangles covering every pixel of `pixels` (ARGB8888 rows) with any
    // alpha: bands of rows, each split where a whole run of its columns is clear
    // (a ring's middle, a picture's transparent margins).
    static void findParts(const std::uint32_t* pixels, int width, int height, std::vector<SDL_Rect>& parts);

private:
    struct Key {
        const Texture* texture { nullptr };
        SDL_Rect source {};
        int width { 0 }, height { 0 };
        SDL_Color colour {};
        bool operator==(const Key& other) const;
    };
    struct Kept {
        Key key;
        Picture picture;
        std::uint64_t lastUse { 0 };
    };
    struct Asked {
        Key key;
        std::uint64_t frame { 0 };
    };

    bool make(SDL_Renderer* renderer, const Texture& texture, const Key& key, Picture& into);
    // Gives up pictures not drawn lately until one of `pixels` fits; false when it does not.
    bool makeRoom(std::size_t pixels);
    void drop(std::vector<Kept>::iterator kept);
    static void tint(std::span<std::uint32_t> pixels, const SDL_Color& colour);
    // True when the key was asked in the frame before (or earlier in this one).
    bool askedBefore(const Key& key);

    std::vector<Kept> m_kept;
    std::size_t m_keptPixels { 0 };
    std::vector<Asked> m_asked;
    std::uint64_t m_frame { 0 };
};

} // namespace eng
