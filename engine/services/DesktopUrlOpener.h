#pragma once

#include "engine/services/UrlOpener.h"

#include <sys/types.h>
#include <vector>

namespace eng {

// Opens links with the desktop's opener program (xdg-open), started directly
// with the address as its one argument: no shell ever reads the address.
class DesktopUrlOpener : public UrlOpener {
public:
    explicit DesktopUrlOpener(std::string program = "xdg-open");
    DesktopUrlOpener(const DesktopUrlOpener&) = delete;
    DesktopUrlOpener& operator=(const DesktopUrlOpener&) = delete;
    ~DesktopUrlOpener() override;

    // Children started and not yet collected.
    std::size_t runningCount();

protected:
    bool launch(const std::string& url) override;

private:
    // Collects the children that have ended, without waiting.
    void reap();

    std::string m_program;
    std::vector<pid_t> m_children;
};

} // namespace eng
