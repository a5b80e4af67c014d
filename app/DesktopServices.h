#pragma once

#include <string>
#include <vector>

namespace korvel {

// Installs the desktop back-ends of the platform services: the SQLite key-value
// store and the file-based protected storage in `dataDir`, HTTP over libcurl, and
// the build settings read from the settings file, the environment and
// `arguments`. With a window it also plays sound and opens links; headless it
// keeps the silent, recording stand-ins, so a headless run makes no noise and
// starts no browser. With a `storeJournal` file the store journals its writes
// there (JournaledKeyValueStore).
void installDesktopServices(const std::string& dataDir, const std::vector<std::string>& arguments, bool headless,
    float frameSeconds, const std::string& storeJournal = "");

} // namespace korvel
