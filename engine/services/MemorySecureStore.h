#pragma once

#include "engine/services/SecureStore.h"

#include <map>

namespace eng {

// Protected storage kept in memory, for unit tests and as the fallback.
class MemorySecureStore : public SecureStore {
public:
    std::optional<std::string> get(const std::string& name) override;
    bool set(const std::string& name, const std::string& value) override;
    void remove(const std::string& name) override;

private:
    std::map<std::string, std::string> m_secrets;
};

} // namespace eng
