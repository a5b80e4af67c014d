#pragma once

#include "engine/assets/SpriteFrame.h"
#include "engine/base/RefPtr.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace eng {

// Sprite frames by name, loaded from sprite-sheet property lists (the XML plist
// layout with a "frames" dictionary and a "metadata" dictionary; frame formats 0
// to 3). A sheet already loaded is not parsed again.
//
// The sheet's texture is the metadata's texture file name (else the plist's name
// with ".png"), looked up beside the plist first, then through FileUtils. When it
// is missing, every frame gets a placeholder texture of its original size, named
// after the frame, so sprites made from those frames keep their sizes.
class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // Returns the number of frames added; 0 (logged once by name) for a missing or
    // unreadable plist.
    int addSpriteFramesWithFile(const std::string& plist);
    // Same, with the texture named by the caller instead of the metadata.
    int addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    // Replaces any frame of that name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    // The frame or null; a missing name is logged once.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // Never null: the frame, else (logged once) a whole-texture frame over the
    // image of that name through TextureCache (the file if one exists, else its
    // placeholder), for sprites that must exist even when their sheet does not.
    SpriteFrame* getSpriteFrameOrPlaceholder(const std::string& name) const;
    // The frame or null, without logging.
    SpriteFrame* findSpriteFrame(const std::string& name) const;
    std::size_t getSpriteFrameCount() const { return m_frames.size(); }

    void removeSpriteFrameByName(const std::string& name);
    // Removes every frame and forgets which sheets were loaded.
    void removeSpriteFrames();

private:
    SpriteFrameCache() = default;
    int load(const std::string& plist, const std::string* textureFile);

    std::unordered_map<std::string, RefPtr<SpriteFrame>> m_frames;
    std::unordered_set<std::string> m_loadedSheets;
};

} // namespace eng
