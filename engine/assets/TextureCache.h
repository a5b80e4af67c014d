#pragma once

#include "engine/assets/Texture.h"
#include "engine/base/RefPtr.h"

#include <string>
#include <unordered_map>

namespace eng {

// Textures by resolved path, so two names that resolve to one file share one
// texture. A name that resolves to nothing (or to a file that does not decode)
// gets a placeholder, cached by the name and logged once, so every caller still
// gets a texture and layouts keep their sizes.
class TextureCache {
public:
    static TextureCache& getInstance();

    // Never null: the loaded texture or the placeholder for the name.
    Texture* addImage(const std::string& fileName);
    // The cached texture for a name (or resolved path), or null; loads nothing.
    Texture* getTextureForKey(const std::string& fileName) const;
    // A placeholder for `fileName`: the registered size, else the default size.
    static Texture* createPlaceholderFor(const std::string& fileName);

    void removeTexture(Texture* texture);
    void removeAllTextures();
    std::size_t getTextureCount() const { return m_textures.size() + m_placeholders.size(); }

private:
    TextureCache() = default;
    Texture* loadFromFile(const std::string& fileName, const std::string& fullPath);
    Texture* placeholderFor(const std::string& fileName);

    std::unordered_map<std::string, RefPtr<Texture>> m_textures;
    std::unordered_map<std::string, RefPtr<Texture>> m_placeholders;
};

} // namespace eng
