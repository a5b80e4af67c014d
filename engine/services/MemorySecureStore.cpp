/*
 * Keeps secrets in a map for the object's lifetime; get() returns a copy, set() overwrites, and
 * removing an unknown name does nothing.
 */
#include "engine/services/MemorySecureStore.h"

namespace eng {

std::optional<std::string> MemorySecureStore::get(const std::string& name)
{
    auto it = m_secrets.find(name);
    if (it == m_secrets.end())
        return std::nullopt;
    return it->second;
}

bool MemorySecureStore::set(const std::string& name, const std::string& value)
{
    m_secrets[name] = value;
    return true;
}

void MemorySecureStore::remove(const std::string& name)
{
    m_secrets.erase(name);
}

} // namespace eng
