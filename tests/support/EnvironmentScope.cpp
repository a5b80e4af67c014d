/*
 * Captures the variable's present value at construction, so nested scopes on one name unwind
 * correctly when destroyed in reverse order.
 */
#include "tests/support/EnvironmentScope.h"

#include <cstdlib>

namespace test {

EnvironmentScope::EnvironmentScope(const char* name, const char* value)
    : m_name(name)
{
    // Copied before the change, because setenv may overwrite the storage getenv points to.
    if (const char* old = std::getenv(name))
        m_old = old;
    if (value)
        ::setenv(name, value, 1);
    else
        ::unsetenv(name);
}

EnvironmentScope::~EnvironmentScope()
{
    if (m_old)
        ::setenv(m_name.c_str(), m_old->c_str(), 1);
    else
        ::unsetenv(m_name.c_str());
}

} // namespace test
