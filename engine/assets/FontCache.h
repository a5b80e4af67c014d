#pragma once

#include "engine/assets/BitmapFont.h"
#include "engine/assets/Font.h"
#include "engine/assets/TrueTypeFont.h"
#include "engine/base/RefPtr.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

namespace eng {

// Fonts by (name, size, bold). A font file the game names is resolved through
// FileUtils; when it is missing (logged once by name) the fallback TTF serves the
// text at the asked size: DejaVu Sans, or DejaVu Sans Bold for bold text, from the
// first of a fixed list of system font folders that holds it. A bitmap font
// (".fnt") is parsed when present, with its page images looked up beside it;
// otherwise the fallback TTF serves it too. Never returns null: with no
// fallback installed a BoxFont keeps layouts sane.
class FontCache {
public:
    static FontCache& getInstance();

    Font* getTrueTypeFont(const std::string& fileName, float size, bool bold = false);
    // `size` <= 0 means the font's native size (and 0 is a sane fallback size of
    // kDefaultBitmapSize for the TTF that stands in).
    Font* getBitmapFont(const std::string& fileName, float size);

    // The installed fallback face ("" when none of the known folders holds it).
    static const std::string& fallbackFontPath(bool bold);
    void clear();

    static constexpr float kDefaultBitmapSize = 24;

private:
    FontCache() = default;
    Font* fallback(const std::string& fileName, float size, bool bold, Font::Kind kind);
    std::shared_ptr<const BitmapFont::Pages> loadPages(const std::string& path);
    // A TrueType file's bytes by path, read once for all its sizes and faces
    // (null when it cannot be read).
    TrueTypeFont::FileBytes fileBytes(const std::string& path);

    using Key = std::tuple<int, std::string, float, bool>;
    // Looked up by a view of the name: every label asks on creation, most by a
    // system font path too long to be copied without an allocation.
    using KeyView = std::tuple<int, std::string_view, float, bool>;
    // Compares keys and views as views: a tuple of a string and one of a view do
    // not compare with each other under every standard library and compiler.
    struct KeyLess {
        using is_transparent = void;
        static KeyView view(const Key& key) { return { std::get<0>(key), std::get<1>(key), std::get<2>(key), std::get<3>(key) }; }
        static const KeyView& view(const KeyView& key) { return key; }
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const { return view(a) < view(b); }
    };
    std::map<Key, RefPtr<Font>, KeyLess> m_fonts;
    // Parsed .fnt files by resolved path, shared by every size.
    std::map<std::string, std::shared_ptr<const BitmapFont::Pages>> m_pages;
    std::map<std::string, TrueTypeFont::FileBytes> m_files;
};

} // namespace eng
