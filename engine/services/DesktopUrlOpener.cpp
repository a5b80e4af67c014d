/*
 * Starts the program as a child process for each address and keeps its pid until waitpid has
 * collected it. Nothing collects in the background: an ended child stays a zombie until the next
 * launch, count or destruction.
 */
#include "engine/services/DesktopUrlOpener.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace eng {

DesktopUrlOpener::DesktopUrlOpener(std::string program)
    : m_program(std::move(program))
{
}

DesktopUrlOpener::~DesktopUrlOpener()
{
    // Does not wait, so children still running outlive this object.
    reap();
}

bool DesktopUrlOpener::launch(const std::string& url)
{
    reap();
    // argv needs writable strings, hence the copies.
    std::string program = m_program;
    std::string argument = url;
    char* const argv[] = { program.data(), argument.data(), nullptr };
    pid_t child = 0;
    const int error = ::posix_spawnp(&child, m_program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        platformLog(LogLevel::Error, "url", "cannot start %s: %s", m_program.c_str(), std::strerror(error));
        return false;
    }
    m_children.push_back(child);
    return true;
}

void DesktopUrlOpener::reap()
{
    // With WNOHANG, 0 means still running; a pid (ended) or -1 (cannot be waited for) drops the
    // entry.
    m_children.erase(std::remove_if(m_children.begin(), m_children.end(),
                                    [](pid_t child) { return ::waitpid(child, nullptr, WNOHANG) != 0; }),
                     m_children.end());
}

std::size_t DesktopUrlOpener::runningCount()
{
    reap();
    return m_children.size();
}

} // namespace eng
