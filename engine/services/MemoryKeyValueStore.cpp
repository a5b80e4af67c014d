/*
 * Looks up a key's text, keeping an absent key (nullopt) distinct from stored empty text.
 */
#include "engine/services/MemoryKeyValueStore.h"

namespace eng {

std::optional<std::string> MemoryKeyValueStore::readText(const std::string& key)
{
    auto it = m_values.find(key);
    if (it == m_values.end())
        return std::nullopt;
    return it->second;
}

} // namespace eng
