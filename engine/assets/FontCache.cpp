/*
 * Hands out one shared font per kind, name, size and bold flag. A request is answered from the
 * font map, or resolved to a file and built, or passed to the fallback, and the outcome is stored
 * under the key as asked. Parsed bitmap pages and raw TrueType bytes sit in maps of their own by
 * path, so further sizes of a font reuse them.
 */
#include "engine/assets/FontCache.h"

#include "engine/assets/BoxFont.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/MissingAssetLog.h"
#include "engine/assets/TrueTypeFont.h"

#include "engine/base/Log.h"

#include <filesystem>
#include <algorithm>
#include <fstream>

namespace eng {

namespace {

constexpr const char* kFontKind = "font";
constexpr const char* kPageKind = "image";

// Searched from the top; the first folder that holds the face wins.
constexpr const char* kFallbackFolders[] = {
    "/usr/share/fonts/truetype/dejavu/",
    "/usr/share/fonts/dejavu/",
    "/usr/share/fonts/TTF/",
    "/usr/share/fonts/dejavu-sans-fonts/",
    "/usr/local/share/fonts/",
};
constexpr const char* kRegularFace = "DejaVuSans.ttf";
constexpr const char* kBoldFace = "DejaVuSans-Bold.ttf";

std::string findFace(const char* face)
{
    for (const char* folder : kFallbackFolders) {
        std::error_code error;
        const std::string path = std::string(folder) + face;
        if (std::filesystem::is_regular_file(path, error))
            return path;
    }
    return {};
}

int kindIndex(Font::Kind kind)
{
    return static_cast<int>(kind);
}

} // namespace

FontCache& FontCache::getInstance()
{
    static FontCache instance;
    return instance;
}

const std::string& FontCache::fallbackFontPath(bool bold)
{
    // The folders are searched once per process and clear() does not repeat it, so a face
    // installed later is not noticed. Bold falls back to the regular path when no bold face was
    // found.
    static const std::string regular = findFace(kRegularFace);
    static const std::string boldFace = findFace(kBoldFace);
    return bold && !boldFace.empty() ? boldFace : regular;
}

Font* FontCache::getTrueTypeFont(const std::string& fileName, float size, bool bold)
{
    // The view borrows fileName and is only good for this call; the entry stored below gets a Key
    // with its own copy. Sizes are compared exactly, so 24 and 24.5 are two fonts.
    const KeyView key { kindIndex(Font::Kind::TrueType), fileName, size, bold };
    if (auto cached = m_fonts.find(key); cached != m_fonts.end())
        return cached->second;
    const std::string path = FileUtils::getInstance().fullPathForFilename(fileName);
    Font* font = path.empty() ? nullptr : TrueTypeFont::create(fileName, path, fileBytes(path), size, bold, false, true);
    if (!font)
        font = fallback(fileName, size, bold, Font::Kind::TrueType);
    m_fonts.emplace(Key { std::get<0>(key), fileName, std::get<2>(key), std::get<3>(key) }, font);
    return font;
}

Font* FontCache::getBitmapFont(const std::string& fileName, float size)
{
    const KeyView key { kindIndex(Font::Kind::Bitmap), fileName, size, false };
    if (auto cached = m_fonts.find(key); cached != m_fonts.end())
        return cached->second;
    const std::string path = FileUtils::getInstance().fullPathForFilename(fileName);
    Font* font = path.empty() ? nullptr : BitmapFont::create(fileName, path, loadPages(path), size);
    if (!font)
        font = fallback(fileName, size > 0 ? size : kDefaultBitmapSize, false, Font::Kind::Bitmap);
    m_fonts.emplace(Key { std::get<0>(key), fileName, std::get<2>(key), std::get<3>(key) }, font);
    return font;
}

// The caller caches the stand-in under the key it was asked for, so a missing
// file is looked up once, whatever size stands in for it.
Font* FontCache::fallback(const std::string& fileName, float size, bool bold, Font::Kind kind)
{
    // Also reached when the file exists but no font could be made from it.
    MissingAssetLog::getInstance().report(kFontKind, fileName);
    const std::string& path = fallbackFontPath(bold);
    // fallbackFontPath(true) may itself return the regular path, so the first comparison alone
    // does not prove that a bold face is in use; the path must also differ from the regular one.
    const bool boldFace = bold && path == fallbackFontPath(true) && path != fallbackFontPath(false);
    Font* font = path.empty() ? nullptr : TrueTypeFont::create(fileName, path, fileBytes(path), size, bold, true, !boldFace);
    if (!font)
        font = BoxFont::create(fileName, size, kind);
    return font;
}

std::shared_ptr<const BitmapFont::Pages> FontCache::loadPages(const std::string& path)
{
    if (auto cached = m_pages.find(path); cached != m_pages.end())
        return cached->second;
    FileUtils& files = FileUtils::getInstance();
    std::optional<BitmapFontConfig> config = BitmapFontConfig::parse(files.getStringFromFile(path));
    // A failed parse is not kept in m_pages, so asking for the same font at another size parses
    // the file again.
    if (!config)
        return nullptr;
    auto pages = std::make_shared<BitmapFont::Pages>();
    for (const auto& [id, file] : config->pages) {
        Image image;
        if (!image.initWithFile(files.fullPathBeside(path, file)))
            MissingAssetLog::getInstance().report(kPageKind, file);
        // A page that failed to load still gets its entry, holding an empty image.
        pages->images.emplace(id, std::move(image));
    }
    // Moved only after the loop, which walks the page list inside config.
    pages->config = std::move(*config);
    m_pages.emplace(path, pages);
    return pages;
}

TrueTypeFont::FileBytes FontCache::fileBytes(const std::string& path)
{
    if (auto cached = m_files.find(path); cached != m_files.end())
        return cached->second;
    // Opening at the end makes tellg() give the file's size; seekg(0) then rewinds for the read.
    // An empty file leaves no bytes and ends up null, just like one that fails to open or read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<std::uint8_t> bytes(in ? static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg())) : 0);
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        bytes.clear();
    TrueTypeFont::FileBytes shared = bytes.empty() ? nullptr : std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    if (!shared)
        platformLog(LogLevel::Warn, "assets", "cannot read font %s", path.c_str());
    // Null is stored as well, so an unreadable file is tried and logged once until clear().
    m_files.emplace(path, shared);
    return shared;
}

void FontCache::clear()
{
    // Pages and bytes are held by shared_ptr, so a bitmap font still referenced elsewhere keeps
    // its pages after this.
    m_fonts.clear();
    m_pages.clear();
    m_files.clear();
}

} // namespace eng
