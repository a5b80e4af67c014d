#pragma once

#include "engine/services/JavaBridge.h"

namespace eng {

// The desktop stand-in for the app's platform side: "setTextToClipBoard" puts
// the "Text" parameter on the clipboard (when a display is up), and
// "shareReferralCode" prints it, since there is no share sheet.
class DesktopJavaBridge : public JavaBridge {
public:
    void sendMessage(const std::string& name, const Parameters& parameters) override;

private:
    static void copyToClipboard(const std::string& text);
    static void share(const std::string& text);
};

} // namespace eng
