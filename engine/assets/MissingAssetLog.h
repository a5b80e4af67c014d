#pragma once

#include <mutex>
#include <string>
#include <unordered_set>

namespace eng {

// The one place every asset kind (files, images, sprite sheets, frames, fonts)
// reports a name it could not find. Each name is logged once per process, whatever
// kind asked first, so a screen that asks for the same missing image every frame
// does not flood the log.
class MissingAssetLog {
public:
    static MissingAssetLog& getInstance();

    // Logs "missing <kind>: <name>" the first time `name` is reported. Returns
    // true when this call wrote the line.
    bool report(const std::string& kind, const std::string& name);
    bool wasReported(const std::string& name) const;
    // Forgets every reported name (tests start each case clean).
    void reset();

private:
    MissingAssetLog() = default;

    mutable std::mutex m_mutex;
    std::unordered_set<std::string> m_reported;
};

} // namespace eng
