#pragma once

#include "engine/services/RecordingUrlOpener.h"

namespace korvel {

// Headless there is no browser: a pressed link is kept, as the tests read it,
// and its address logged, so that a person running a script sees what it opened.
class HeadlessUrlOpener : public eng::RecordingUrlOpener {
protected:
    bool launch(const std::string& url) override;
};

} // namespace korvel
