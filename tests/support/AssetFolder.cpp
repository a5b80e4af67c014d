/*
 * Gives a test a temporary asset folder of its own and points the engine's file lookup at it. The
 * asset caches are shared by the whole process, so they are cleared both when the folder is made
 * and when it goes, which keeps one test's art out of the next. The write methods create parent
 * folders as needed and return the full path of the new file.
 */
#include "tests/support/AssetFolder.h"

#include "engine/base/ReleasePool.h"

#include "engine/assets/FileUtils.h"
#include "engine/assets/FontCache.h"
#include "engine/assets/Image.h"
#include "engine/assets/ImageSizeRegistry.h"
#include "engine/assets/MissingAssetLog.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace test {

namespace fs = std::filesystem;

namespace {

// In the constructor this has to run before the roots are set, because it resets FileUtils too.
void clearAssetState()
{
    eng::FileUtils::getInstance().reset();
    eng::TextureCache::getInstance().removeAllTextures();
    eng::FontCache::getInstance().clear();
    eng::SpriteFrameCache::getInstance().removeSpriteFrames();
    eng::ImageSizeRegistry::getInstance().clear();
    eng::MissingAssetLog::getInstance().reset();
}

void makeParent(const fs::path& file)
{
    fs::create_directories(file.parent_path());
}

eng::Image filled(int width, int height, eng::Color4B colour)
{
    // Four bytes for each pixel, in the order red, green, blue, alpha. The cast makes the size
    // product a size_t from its first factor on.
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * height * eng::Image::kBytesPerPixel);
    for (int i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(), { colour.r, colour.g, colour.b, colour.a });
    return eng::Image(width, height, std::move(pixels));
}

} // namespace

AssetFolder::AssetFolder()
{
    // mkdtemp needs the six X at the very end and overwrites them in place, so afterwards the
    // string holds the name of the folder it made.
    std::string pattern = (fs::temp_directory_path() / "korvel-assets-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary asset folder");
    m_root = pattern;
    clearAssetState();
    eng::FileUtils::getInstance().setAssetRoot(m_root);
    // Lies inside the root, so it is removed together with it.
    fs::create_directories(path("writable"));
    eng::FileUtils::getInstance().setWritablePath(path("writable"));
}

AssetFolder::~AssetFolder()
{
    clearAssetState();
    // What the test made is owned by the release pool until a frame ends; end it
    // here so nothing a test created outlives the test.
    eng::ReleasePool::instance().drain();
    // The overload with an error code reports a failed removal without throwing, which would end
    // the program from inside a destructor.
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
}

std::string AssetFolder::path(const std::string& relative) const
{
    // An absolute argument replaces the root instead of being joined to it, as fs::path does.
    return (fs::path(m_root) / relative).string();
}

std::string AssetFolder::writeText(const std::string& relative, const std::string& text) const
{
    const std::string full = path(relative);
    makeParent(full);
    // The stream is a temporary, so the file is flushed and closed by the end of this statement.
    std::ofstream(full, std::ios::binary) << text;
    return full;
}

std::string AssetFolder::writePng(const std::string& relative, int width, int height, eng::Color4B colour) const
{
    const std::string full = path(relative);
    makeParent(full);
    if (!filled(width, height, colour).saveToPNG(full))
        throw std::runtime_error("cannot write " + full);
    return full;
}

std::string AssetFolder::writeJpeg(const std::string& relative, int width, int height, eng::Color4B colour) const
{
    const std::string full = path(relative);
    makeParent(full);
    // JPEG is lossy and stores no alpha, so pixels read back may differ from the colour given.
    if (!filled(width, height, colour).saveToJPEG(full))
        throw std::runtime_error("cannot write " + full);
    return full;
}

} // namespace test
