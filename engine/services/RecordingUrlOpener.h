#pragma once

#include "engine/services/UrlOpener.h"

#include <vector>

namespace eng {

// The headless URL opener: keeps every address it would have opened.
class RecordingUrlOpener : public UrlOpener {
public:
    const std::vector<std::string>& openedUrls() const { return m_opened; }
    void clear() { m_opened.clear(); }

protected:
    bool launch(const std::string& url) override
    {
        m_opened.push_back(url);
        return true;
    }

private:
    std::vector<std::string> m_opened;
};

} // namespace eng
