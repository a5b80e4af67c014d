/*
 * Turns asset names into full paths and reads the files behind them. A lookup first consults the
 * remembered results, then probes the usable search folders in order and last the root. Both the
 * results and the list of usable folders are filled lazily inside const methods, so every setter
 * that changes the root or the folders must purge them. The reading methods go through the same
 * lookup and report a name that cannot be opened.
 */
#include "engine/assets/FileUtils.h"

#include "engine/assets/MissingAssetLog.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace eng {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDefaultRoot = ".";
constexpr const char* kDefaultWritablePath = "./";
constexpr const char* kMissingKind = "file";

// Compares whole path components, so a name such as "a..b.png" passes while "a/../b.png" does not.
bool hasParentSegment(const fs::path& path)
{
    for (const fs::path& part : path)
        if (part == "..")
            return true;
    return false;
}

// The relative `name` normalised, or empty when it is absolute or would climb out.
fs::path insideName(const fs::path& name)
{
    // Normalising first folds the inner ".." away: "a/../b.png" becomes "b.png" and is accepted,
    // while "a/../../b.png" becomes "../b.png" and is refused. This works on the text alone and
    // never touches the disk.
    fs::path normal = name.lexically_normal();
    if (normal.empty() || normal.is_absolute() || hasParentSegment(normal))
        return {};
    return normal;
}

// `folder` joined with the relative `name`, or empty when the name would climb out.
fs::path joinInside(const fs::path& folder, const fs::path& name)
{
    const fs::path normal = insideName(name);
    return normal.empty() ? fs::path() : folder / normal;
}

// The path, normalised, when a regular file is there; else empty.
std::string existingFile(const fs::path& path)
{
    // The error_code overload keeps a failed probe from throwing; it simply counts as no file.
    std::error_code error;
    return !path.empty() && fs::is_regular_file(path, error) ? path.lexically_normal().string() : std::string();
}

std::string withTrailingSlash(std::string path)
{
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

} // namespace

FileUtils& FileUtils::getInstance()
{
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils()
{
    reset();
}

void FileUtils::setAssetRoot(const std::string& root)
{
    m_assetRoot = root.empty() ? kDefaultRoot : root;
    purgeCachedEntries();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& folders)
{
    m_searchPaths = folders;
    purgeCachedEntries();
}

void FileUtils::addSearchPath(const std::string& folder, bool front)
{
    m_searchPaths.insert(front ? m_searchPaths.begin() : m_searchPaths.end(), folder);
    purgeCachedEntries();
}

void FileUtils::setWritablePath(const std::string& path)
{
    // The writable path takes no part in lookups, so the caches stay.
    m_writablePath = withTrailingSlash(path.empty() ? kDefaultWritablePath : path);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const
{
    if (name.empty())
        return {};
    // A hit may hold an empty string, which is a remembered miss and is returned without touching
    // the disk.
    if (auto hit = m_resolved.find(name); hit != m_resolved.end())
        return hit->second;
    std::string full = resolveUncached(name);
    // A relative name that no folder holds is remembered as missing too: each
    // miss probes every search folder, and the game asks for the same missing
    // art at every use. An absolute name costs one probe and may be a file the
    // program writes itself, so only its hits are kept.
    if (!full.empty() || !fs::path(name).is_absolute())
        m_resolved.emplace(name, full);
    return full;
}

std::string FileUtils::resolveUncached(const std::string& name) const
{
    const fs::path asked(name);
    // Absolute names are checked before normalising, so "/a/../b" is refused although it would
    // fold to "/b".
    if (asked.is_absolute())
        return hasParentSegment(asked) ? std::string() : existingFile(asked);

    const fs::path normal = insideName(asked);
    if (normal.empty())
        return {};
    for (const fs::path& base : searchFolders())
        if (std::string found = existingFile(base / normal); !found.empty())
            return found;
    return existingFile(fs::path(m_assetRoot) / normal);
}

const std::vector<fs::path>& FileUtils::searchFolders() const
{
    // The flag, not an empty list, marks the work as done, since having no usable folder is a
    // valid result.
    if (m_foldersKnown)
        return m_folders;
    m_folders.clear();
    const fs::path root(m_assetRoot);
    for (const std::string& folder : m_searchPaths) {
        const fs::path folderPath(folder);
        // A relative folder that leaves the root, such as "../x", comes back empty and is skipped
        // below.
        fs::path base = folderPath.is_absolute() ? folderPath : joinInside(root, folderPath);
        std::error_code error;
        if (!base.empty() && fs::is_directory(base, error))
            m_folders.push_back(std::move(base));
    }
    m_foldersKnown = true;
    return m_folders;
}

bool FileUtils::isFileExist(const std::string& name) const
{
    return !fullPathForFilename(name).empty();
}

std::string FileUtils::fullPathBeside(const std::string& ownerFullPath, const std::string& name) const
{
    const fs::path owner(ownerFullPath);
    // For owner "/r/ui/a.plist" and name "a.png" this probes "/r/ui/a.png". That result is not
    // remembered; only the ordinary lookup below uses the cache.
    if (!ownerFullPath.empty() && !fs::path(name).is_absolute())
        if (std::string beside = existingFile(joinInside(owner.parent_path(), name)); !beside.empty())
            return beside;
    return fullPathForFilename(name);
}

std::optional<std::vector<std::uint8_t>> FileUtils::getDataFromFile(const std::string& name) const
{
    const std::string full = fullPathForFilename(name);
    std::ifstream in(full, std::ios::binary);
    // An existing but empty file gets past this test and yields an empty vector, not nullopt.
    if (full.empty() || !in) {
        MissingAssetLog::getInstance().report(kMissingKind, name);
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string FileUtils::getStringFromFile(const std::string& name) const
{
    const auto data = getDataFromFile(name);
    // An empty file and a missing one both give an empty string here; use getDataFromFile to tell
    // them apart.
    return data ? std::string(data->begin(), data->end()) : std::string();
}

void FileUtils::purgeCachedEntries()
{
    m_resolved.clear();
    m_folders.clear();
    m_foldersKnown = false;
}

void FileUtils::reset()
{
    m_assetRoot = kDefaultRoot;
    m_searchPaths.clear();
    m_writablePath = kDefaultWritablePath;
    purgeCachedEntries();
}

} // namespace eng
