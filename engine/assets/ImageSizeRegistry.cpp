/*
 * Maps image names to sizes, filled by direct calls or from manifest text, and answers lookups.
 * Manifest lines also go through registerSize, so a later line for a name replaces the earlier
 * size, though both are counted.
 */
#include "engine/assets/ImageSizeRegistry.h"

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"

#include <sstream>

namespace eng {

ImageSizeRegistry& ImageSizeRegistry::getInstance()
{
    static ImageSizeRegistry instance;
    return instance;
}

void ImageSizeRegistry::registerSize(const std::string& name, Size size)
{
    m_sizes[name] = size;
}

std::optional<Size> ImageSizeRegistry::getSize(const std::string& name) const
{
    if (auto found = m_sizes.find(name); found != m_sizes.end())
        return found->second;
    // Only the requested name is shortened: asking for "Buy.png" does not find a size registered
    // as "common/Buy.png".
    const std::size_t slash = name.find_last_of('/');
    if (slash == std::string::npos)
        return std::nullopt;
    if (auto found = m_sizes.find(name.substr(slash + 1)); found != m_sizes.end())
        return found->second;
    return std::nullopt;
}

int ImageSizeRegistry::loadManifest(const std::string& fileName)
{
    return loadManifestText(FileUtils::getInstance().getStringFromFile(fileName));
}

int ImageSizeRegistry::loadManifestText(const std::string& text)
{
    std::istringstream lines(text);
    std::string line;
    int read = 0;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name;
        float width = 0;
        float height = 0;
        // Extraction skips leading whitespace and fails on a blank line, so name[0] is read only
        // from a non-empty name.
        if (!(fields >> name) || name[0] == '#')
            continue;
        if (!(fields >> width >> height) || width <= 0 || height <= 0) {
            platformLog(LogLevel::Warn, "assets", "bad size manifest line: %s", line.c_str());
            continue;
        }
        registerSize(name, { width, height });
        ++read;
    }
    return read;
}

} // namespace eng
