#pragma once

#include <string>

namespace eng {

// Opens an outbound link in the user's browser. Only absolute http and https
// addresses are handed on; anything else is refused with a log line, whatever
// the back-end.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    // Returns whether the address was handed to the browser.
    bool openUrl(const std::string& url);

    static bool isOpenable(const std::string& url);

protected:
    virtual bool launch(const std::string& url) = 0;
};

} // namespace eng
