/*
 * Hands out shared textures by name. A name is resolved to a path, looked up among the loaded
 * textures and loaded if absent; when either resolving or loading fails, a placeholder kept in a
 * second map under the requested name is used instead. Both maps hold references, so a cached
 * texture lives at least until it is removed here.
 */
#include "engine/assets/TextureCache.h"

#include "engine/assets/FileUtils.h"
#include "engine/assets/Image.h"
#include "engine/assets/ImageSizeRegistry.h"
#include "engine/assets/MissingAssetLog.h"

#include <iterator>

namespace eng {

namespace {
constexpr const char* kMissingKind = "image";
}

TextureCache& TextureCache::getInstance()
{
    static TextureCache instance;
    return instance;
}

Texture* TextureCache::addImage(const std::string& fileName)
{
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(fileName);
    if (fullPath.empty())
        return placeholderFor(fileName);
    if (auto cached = m_textures.find(fullPath); cached != m_textures.end())
        return cached->second;
    // A failed load leaves no entry under the path, so the next call for this name tries the file
    // again before it reaches the cached placeholder.
    Texture* texture = loadFromFile(fileName, fullPath);
    return texture ? texture : placeholderFor(fileName);
}

Texture* TextureCache::loadFromFile(const std::string& fileName, const std::string& fullPath)
{
    Image image;
    if (!image.initWithFile(fullPath))
        return nullptr;
    Texture* texture = Texture::createWithImage(std::move(image), fileName);
    if (!texture)
        return nullptr;
    texture->setFullPath(fullPath);
    // The texture keeps the name of the first request, even when another name later resolves to
    // the same path.
    m_textures.emplace(fullPath, texture);
    return texture;
}

Texture* TextureCache::placeholderFor(const std::string& fileName)
{
    if (auto cached = m_placeholders.find(fileName); cached != m_placeholders.end())
        return cached->second;
    // Reached just on a cache miss, which is what limits the report to one per name until the
    // placeholder is removed.
    MissingAssetLog::getInstance().report(kMissingKind, fileName);
    Texture* texture = createPlaceholderFor(fileName);
    m_placeholders.emplace(fileName, texture);
    return texture;
}

Texture* TextureCache::createPlaceholderFor(const std::string& fileName)
{
    const Size size = ImageSizeRegistry::getInstance().getSize(fileName).value_or(ImageSizeRegistry::kDefaultSize);
    return Texture::createPlaceholder(fileName, size);
}

Texture* TextureCache::getTextureForKey(const std::string& fileName) const
{
    // Trying the argument as a key first lets callers pass a resolved path directly.
    if (auto byPath = m_textures.find(fileName); byPath != m_textures.end())
        return byPath->second;
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(fileName);
    if (auto resolved = m_textures.find(fullPath); !fullPath.empty() && resolved != m_textures.end())
        return resolved->second;
    if (auto placeholder = m_placeholders.find(fileName); placeholder != m_placeholders.end())
        return placeholder->second;
    return nullptr;
}

void TextureCache::removeTexture(Texture* texture)
{
    // The pointer is compared and not followed, so it does no harm when the erase drops the last
    // reference.
    for (auto* map : { &m_textures, &m_placeholders })
        std::erase_if(*map, [texture](const auto& entry) { return entry.second.get() == texture; });
}

void TextureCache::removeAllTextures()
{
    m_textures.clear();
    m_placeholders.clear();
}

} // namespace eng
