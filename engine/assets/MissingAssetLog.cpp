/*
 * Keeps a mutex-guarded set of missing names and logs a warning only when a name first enters it.
 */
#include "engine/assets/MissingAssetLog.h"

#include "engine/base/Log.h"

namespace eng {

namespace {
constexpr const char* kLogTag = "assets";
}

MissingAssetLog& MissingAssetLog::getInstance()
{
    static MissingAssetLog instance;
    return instance;
}

bool MissingAssetLog::report(const std::string& kind, const std::string& name)
{
    {
        // Insertion tests and records in one step, so two threads cannot both log a name. The lock
        // ends before the logging call.
        std::lock_guard lock(m_mutex);
        if (!m_reported.insert(name).second)
            return false;
    }
    platformLog(LogLevel::Warn, kLogTag, "missing %s: %s", kind.c_str(), name.c_str());
    return true;
}

bool MissingAssetLog::wasReported(const std::string& name) const
{
    std::lock_guard lock(m_mutex);
    return m_reported.count(name) > 0;
}

void MissingAssetLog::reset()
{
    std::lock_guard lock(m_mutex);
    m_reported.clear();
}

} // namespace eng
