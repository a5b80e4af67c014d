/*
 * Loads sprite sheets into a map of named frames and serves lookups from it. Both public loaders
 * go through load, which parses the plist, finds one texture for the whole sheet and stores a
 * frame for each entry and alias. A sheet is marked as loaded only at the end, so one that failed
 * to parse is tried again on the next call. The lookups build on findSpriteFrame, adding first
 * logging and then a substitute frame.
 */
#include "engine/assets/SpriteFrameCache.h"

#include "engine/assets/FileUtils.h"
#include "engine/assets/MissingAssetLog.h"
#include "engine/assets/SpriteSheet.h"
#include "engine/assets/TextureCache.h"

#include <filesystem>

namespace eng {

namespace {

constexpr const char* kSheetKind = "sprite sheet";
constexpr const char* kFrameKind = "sprite frame";
constexpr const char* kTextureKind = "image";
constexpr const char* kTextureExtension = ".png";

std::string defaultTextureName(const std::string& plist)
{
    // The directory is kept: "ui/shop.plist" becomes "ui/shop.png".
    return std::filesystem::path(plist).replace_extension(kTextureExtension).string();
}

// The sheet's texture beside the plist first, then by the search order; null when
// neither holds a decodable image.
Texture* sheetTexture(const std::string& plistPath, const std::string& textureName)
{
    const std::string path = FileUtils::getInstance().fullPathBeside(plistPath, textureName);
    if (path.empty())
        return nullptr;
    Texture* texture = TextureCache::getInstance().addImage(path);
    // A placeholder for the whole sheet is turned into null, so that frameOver can make one per
    // frame at the right size.
    return texture->isPlaceholder() ? nullptr : texture;
}

SpriteFrame* frameOver(Texture* texture, const SpriteSheetFrame& entry)
{
    if (texture)
        return SpriteFrame::create(texture, entry.rect, entry.rotated, entry.offset, entry.originalSize);
    // The entry's rect, rotation and offset describe the absent sheet, so they are dropped; the
    // frame covers the whole placeholder.
    Texture* placeholder = Texture::createPlaceholder(entry.name, entry.originalSize);
    return SpriteFrame::create(placeholder, Rect({ 0, 0 }, placeholder->getContentSize()), false, {},
        entry.originalSize);
}

} // namespace

SpriteFrameCache& SpriteFrameCache::getInstance()
{
    static SpriteFrameCache instance;
    return instance;
}

int SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist)
{
    return load(plist, nullptr);
}

int SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile)
{
    return load(plist, &textureFile);
}

int SpriteFrameCache::load(const std::string& plist, const std::string* textureFile)
{
    // The key is the name as passed, not the resolved path. A second call with a different texture
    // file therefore also returns 0 and changes nothing.
    if (m_loadedSheets.count(plist))
        return 0;
    FileUtils& files = FileUtils::getInstance();
    const std::string plistPath = files.fullPathForFilename(plist);
    const std::optional<SpriteSheet> sheet = plistPath.empty() ? std::nullopt
                                                               : SpriteSheet::parse(files.getStringFromFile(plistPath));
    if (!sheet) {
        MissingAssetLog::getInstance().report(kSheetKind, plist);
        return 0;
    }
    // A texture named by the caller wins over the metadata; if the chosen name is empty, the
    // plist's own name is used.
    std::string textureName = textureFile ? *textureFile : sheet->textureFileName;
    if (textureName.empty())
        textureName = defaultTextureName(plist);
    Texture* texture = sheetTexture(plistPath, textureName);
    if (!texture)
        MissingAssetLog::getInstance().report(kTextureKind, textureName);

    for (const SpriteSheetFrame& entry : sheet->frames) {
        SpriteFrame* frame = frameOver(texture, entry);
        addSpriteFrame(frame, entry.name);
        // Aliases share the same frame object and are not included in the returned count.
        for (const std::string& alias : entry.aliases)
            addSpriteFrame(frame, alias);
    }
    m_loadedSheets.insert(plist);
    return static_cast<int>(sheet->frames.size());
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    // Null is never stored, so a null from findSpriteFrame means the name is absent.
    if (frame)
        m_frames[name] = frame;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const
{
    return m_loadedSheets.count(plist) > 0;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const
{
    SpriteFrame* frame = findSpriteFrame(name);
    if (!frame)
        MissingAssetLog::getInstance().report(kFrameKind, name);
    return frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameOrPlaceholder(const std::string& name) const
{
    if (SpriteFrame* frame = getSpriteFrameByName(name))
        return frame;
    // The substitute is not added to m_frames, so each call for a missing name builds a new frame.
    return SpriteFrame::createWithTexture(TextureCache::getInstance().addImage(name));
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const
{
    const auto found = m_frames.find(name);
    return found == m_frames.end() ? nullptr : found->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name)
{
    // The sheet stays marked as loaded, so loading it again does not bring this frame back.
    m_frames.erase(name);
}

void SpriteFrameCache::removeSpriteFrames()
{
    // Both are cleared together; otherwise load would return 0 for sheets whose frames are gone.
    m_frames.clear();
    m_loadedSheets.clear();
}

} // namespace eng
