#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

// Resolves the file names the game uses ("Play_Btn.png", "playerwalk.plist") to
// files under the asset root. A relative name is looked up in each search folder in
// order (the first folder that holds it wins), then at the root itself. Names are
// case-sensitive: "common/Shop" and "common/shop" are two folders.
//
// Names never climb out of their folder: a name whose ".." segments would leave
// the folder it is looked up in resolves to nothing. An absolute name is taken as
// it stands, unless it holds a ".." segment.
class FileUtils {
public:
    static FileUtils& getInstance();

    void setAssetRoot(const std::string& root);
    const std::string& getAssetRoot() const { return m_assetRoot; }

    // Folders relative to the asset root (an absolute folder is used as it stands).
    void setSearchPaths(const std::vector<std::string>& folders);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }
    void addSearchPath(const std::string& folder, bool front = false);

    // The folder where the app may write its own files; ends with '/'.
    void setWritablePath(const std::string& path);
    const std::string& getWritablePath() const { return m_writablePath; }

    // The full path of the first match, or empty when no folder holds the name.
    // Does not log: callers that need the file report it missing themselves.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // A file that another file names (a sheet's texture, a font's page): looked up
    // in the folder of `ownerFullPath` first, then like any other name. Empty when
    // neither holds it.
    std::string fullPathBeside(const std::string& ownerFullPath, const std::string& name) const;

    // The file's bytes, or nothing (logged once by name) when it is missing or
    // cannot be read.
    std::optional<std::vector<std::uint8_t>> getDataFromFile(const std::string& name) const;
    // The file's text, or empty (logged once by name) when it is missing.
    std::string getStringFromFile(const std::string& name) const;

    // Forgets remembered resolutions, found or missing (after files are added or
    // removed on disk). Changing the asset root or the search folders does it too.
    void purgeCachedEntries();
    // Back to the start-up state: root ".", no search folders, writable path
    // "./", no cache.
    void reset();

private:
    FileUtils();
    std::string resolveUncached(const std::string& name) const;
    // The search folders that are there, in order, inside the root: a name is
    // looked for only in them (without the art, few of the folders exist, and
    // each probe of a missing one cost a lookup's paths and a stat).
    const std::vector<std::filesystem::path>& searchFolders() const;

    std::string m_assetRoot;
    std::vector<std::string> m_searchPaths;
    std::string m_writablePath;
    // Found and missing relative names until the root or the folders change
    // (an empty path is a remembered miss); absolute names only when found.
    mutable std::unordered_map<std::string, std::string> m_resolved;
    // Until the same changes, or a purge after files were added or removed.
    mutable std::vector<std::filesystem::path> m_folders;
    mutable bool m_foldersKnown { false };
};

} // namespace eng
