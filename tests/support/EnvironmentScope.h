#pragma once

#include <optional>
#include <string>

namespace test {

// Sets an environment variable (unsets it for a null value) for the lifetime of
// the object, then puts back what was there (or unsets it).
class EnvironmentScope {
public:
    EnvironmentScope(const char* name, const char* value);
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;
    ~EnvironmentScope();

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

} // namespace test
