#include "engine/render/ScaledPictures.h"

#include "engine/assets/Image.h"
#include "engine/assets/Texture.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

namespace eng {

namespace {

const char* const kTag = "render";
// Kept pictures: the mine's tiles of a few kinds at two or three rounded sizes,
// its vignette, labels of the HUD. A picture drawn in this frame or the one
// before is never given up for another: with more asked for than fit, the ones
// not kept are stretched by SDL as before, rather than every one made again at
// every frame.
constexpr std::size_t kMaximumKept = 64;
constexpr std::size_t kMaximumKeptPixels = std::size_t { 16 } << 20;
constexpr std::size_t kMaximumAsked = 128;
// Rows are grouped in bands of at least this many, and a band is split only at a
// clear run at least this wide: each part is one more copy for SDL to set up,
// which costs about as much as blending a few hundred pixels.
constexpr int kMinimumBand = 8;
constexpr int kBandsPerPicture = 48;
constexpr int kMinimumGap = 16;
constexpr int kAlphaShift = 24;
// The frame's own format, which SDL blends fastest.
constexpr SDL_PixelFormatEnum kFormat = SDL_PIXELFORMAT_ARGB8888;

bool sameRect(const SDL_Rect& a, const SDL_Rect& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

} // namespace

bool ScaledPictures::Key::operator==(const Key& other) const
{
    return texture == other.texture && sameRect(source, other.source) && width == other.width
        && height == other.height && colour.r == other.colour.r && colour.g == other.colour.g
        && colour.b == other.colour.b && colour.a == other.colour.a;
}

ScaledPictures::~ScaledPictures()
{
    clear();
}

void ScaledPictures::clear()
{
    for (Kept& kept : m_kept)
        SDL_DestroyTexture(kept.picture.texture);
    m_kept.clear();
    m_keptPixels = 0;
    m_asked.clear();
}

void ScaledPictures::forget(const Texture* texture)
{
    for (std::size_t i = m_kept.size(); i-- > 0;)
        if (m_kept[i].key.texture == texture)
            drop(m_kept.begin() + static_cast<std::ptrdiff_t>(i));
    std::erase_if(m_asked, [texture](const Asked& asked) { return asked.key.texture == texture; });
}

const ScaledPictures::Picture* ScaledPictures::find(SDL_Renderer* renderer, const Texture& texture,
    const SDL_Rect& source, int width, int height, SDL_Color colour, bool atOnce)
{
    const Key key { &texture, source, width, height, colour };
    for (Kept& kept : m_kept)
        if (kept.key == key) {
            kept.lastUse = m_frame;
            return &kept.picture;
        }
    if (width <= 0 || height <= 0 || (!askedBefore(key) && !atOnce))
        return nullptr;
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (!makeRoom(pixels))
        return nullptr;
    Picture picture;
    if (!make(renderer, texture, key, picture))
        return nullptr;
    m_keptPixels += pixels;
    m_kept.push_back({ key, std::move(picture), m_frame });
    return &m_kept.back().picture;
}

bool ScaledPictures::makeRoom(std::size_t pixels)
{
    if (pixels > kMaximumKeptPixels)
        return false;
    while (m_kept.size() >= kMaximumKept || m_keptPixels + pixels > kMaximumKeptPixels) {
        auto oldest = std::min_element(m_kept.begin(), m_kept.end(),
            [](const Kept& a, const Kept& b) { return a.lastUse < b.lastUse; });
        if (oldest->lastUse + 1 >= m_frame)
            return false;
        drop(oldest);
    }
    return true;
}

void ScaledPictures::drop(std::vector<Kept>::iterator kept)
{
    SDL_DestroyTexture(kept->picture.texture);
    m_keptPixels -= static_cast<std::size_t>(kept->picture.width) * static_cast<std::size_t>(kept->picture.height);
    m_kept.erase(kept);
}

bool ScaledPictures::askedBefore(const Key& key)
{
    auto asked = std::find_if(m_asked.begin(), m_asked.end(), [&](const Asked& a) { return a.key == key; });
    if (asked != m_asked.end()) {
        const bool inARow = asked->frame + 1 >= m_frame;
        asked->frame = m_frame;
        return inARow;
    }
    if (m_asked.size() >= kMaximumAsked)
        m_asked.erase(std::min_element(m_asked.begin(), m_asked.end(),
            [](const Asked& a, const Asked& b) { return a.frame < b.frame; }));
    m_asked.push_back({ key, m_frame });
    return false;
}

bool ScaledPictures::make(SDL_Renderer* renderer, const Texture& texture, const Key& key, Picture& into)
{
    const int pitch = texture.getPixelsWide() * Image::kBytesPerPixel;
    // SDL reads the texture's pixels in place. The stretch is written straight
    // into the kept texture's own pixels: made through a stretched surface and a
    // scratch copy, a vignette-sized picture touched three fresh buffers of its
    // size (most of the first frame of the fade out of the mine).
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(texture.getPixels().data()),
        texture.getPixelsWide(), texture.getPixelsHigh(), 32, pitch, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* converted = from ? SDL_ConvertSurfaceFormat(from, kFormat, 0) : nullptr;
    into.texture = converted
        ? SDL_CreateTexture(renderer, kFormat, SDL_TEXTUREACCESS_STREAMING, key.width, key.height)
        : nullptr;
    void* locked = nullptr;
    int lockedPitch = 0;
    const bool lockedOk = into.texture && SDL_LockTexture(into.texture, nullptr, &locked, &lockedPitch) == 0;
    // The parts are found in rows without padding, which is how SDL lays out
    // these pixels.
    SDL_Surface* stretched = lockedOk && lockedPitch == key.width * Image::kBytesPerPixel
        ? SDL_CreateRGBSurfaceWithFormatFrom(locked, key.width, key.height, 32, lockedPitch, kFormat)
        : nullptr;
    const bool made = stretched && SDL_SoftStretchLinear(converted, &key.source, stretched, nullptr) == 0;
    if (made) {
        const std::span<std::uint32_t> pixels(static_cast<std::uint32_t*>(locked),
            static_cast<std::size_t>(key.width) * static_cast<std::size_t>(key.height));
        tint(pixels, key.colour);
        // Opaque art stays opaque under the filter and is copied without a blend.
        const bool opaque
            = std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t pixel) { return pixel >> kAlphaShift == 0xFF; });
        SDL_SetTextureBlendMode(into.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        into.width = key.width;
        into.height = key.height;
        // With no clear pixel (opaque art, or a one-colour stand-in faded) it shows
        // everywhere: one part, without the search of every band's columns.
        const bool showsEverywhere = opaque
            || std::none_of(pixels.begin(), pixels.end(), [](std::uint32_t pixel) { return pixel >> kAlphaShift == 0; });
        if (showsEverywhere)
            into.parts.assign(1, SDL_Rect { 0, 0, key.width, key.height });
        else
            findParts(pixels.data(), key.width, key.height, into.parts);
    }
    if (lockedOk)
        SDL_UnlockTexture(into.texture);
    if (!made) {
        platformLog(LogLevel::Warn, kTag, "cannot keep %s stretched to %dx%d: %s", texture.getFileName().c_str(),
            key.width, key.height, SDL_GetError());
        if (into.texture)
            SDL_DestroyTexture(std::exchange(into.texture, nullptr));
    }
    SDL_FreeSurface(stretched);
    SDL_FreeSurface(converted);
    SDL_FreeSurface(from);
    return made;
}

// The tint and fade as SDL's blitters apply them (each channel times its
// modulation, divided by 255), done once instead of at every pixel of every
// draw: SDL blends an unmodulated picture with its fast blitter, several times
// faster than its general one.
void ScaledPictures::tint(std::span<std::uint32_t> pixels, const SDL_Color& colour)
{
    if (colour.r == 255 && colour.g == 255 && colour.b == 255 && colour.a == 255)
        return;
    // Each channel's products looked up, already in place: twice as fast as
    // dividing at every pixel, which a vignette-sized picture feels.
    std::array<std::array<std::uint32_t, 256>, 4> times {};
    for (std::uint32_t channel = 0; channel < 256; ++channel) {
        times[0][channel] = channel * colour.a / 255 << 24;
        times[1][channel] = channel * colour.r / 255 << 16;
        times[2][channel] = channel * colour.g / 255 << 8;
        times[3][channel] = channel * colour.b / 255;
    }
    for (std::uint32_t& pixel : pixels)
        pixel = times[0][pixel >> 24] | times[1][pixel >> 16 & 0xFF] | times[2][pixel >> 8 & 0xFF]
            | times[3][pixel & 0xFF];
}

void ScaledPictures::findParts(const std::uint32_t* pixels, int width, int height, std::vector<SDL_Rect>& parts)
{
    parts.clear();
    const int band = std::max(kMinimumBand, height / kBandsPerPicture);
    std::vector<bool> shows(static_cast<std::size_t>(width));
    // The parts the band above made, to grow when a band repeats them.
    std::size_t aboveFirst = 0;
    std::size_t aboveCount = 0;
    for (int top = 0; top < height; top += band) {
        const int rows = std::min(band, height - top);
        std::fill(shows.begin(), shows.end(), false);
        for (int y = top; y < top + rows; ++y)
            for (int x = 0; x < width; ++x)
                if (pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] >> kAlphaShift)
                    shows[static_cast<std::size_t>(x)] = true;
        // Runs of showing columns, joined across clear runs too short to skip.
        std::vector<SDL_Rect> runs;
        for (int x = 0; x < width;) {
            if (!shows[static_cast<std::size_t>(x)]) {
                ++x;
                continue;
            }
            int end = x;
            while (end < width && shows[static_cast<std::size_t>(end)])
                ++end;
            if (!runs.empty() && x - (runs.back().x + runs.back().w) < kMinimumGap)
                runs.back().w = end - runs.back().x;
            else
                runs.push_back({ x, top, end - x, rows });
            x = end;
        }
        const bool repeats = runs.size() == aboveCount && aboveCount > 0
            && std::equal(runs.begin(), runs.end(), parts.begin() + static_cast<std::ptrdiff_t>(aboveFirst),
                [top](const SDL_Rect& run, const SDL_Rect& above) {
                    return run.x == above.x && run.w == above.w && above.y + above.h == top;
                });
        if (repeats) {
            for (std::size_t i = 0; i < aboveCount; ++i)
                parts[aboveFirst + i].h += rows;
            continue;
        }
        aboveFirst = parts.size();
        aboveCount = runs.size();
        parts.insert(parts.end(), runs.begin(), runs.end());
    }
}

} // namespace eng
