/*
 * Fills the shared Services registry with the desktop implementations, once per call and in a
 * fixed order. The store, secure store, build settings, HTTP client, rewarded video and Java
 * bridge are set in both modes. Only the last part depends on the mode: headless swaps in the
 * logging link opener and returns before a mixer is created.
 */
#include "app/DesktopServices.h"

#include "app/HeadlessUrlOpener.h"
#include "app/JournaledKeyValueStore.h"

#include "engine/assets/FileUtils.h"
#include "engine/services/BuildSettings.h"
#include "engine/services/CurlHttpClient.h"
#include "engine/services/DesktopJavaBridge.h"
#include "engine/services/DesktopRewardedVideo.h"
#include "engine/services/DesktopUrlOpener.h"
#include "engine/services/FileSecureStore.h"
#include "engine/services/MixerAudioEngine.h"
#include "engine/services/Services.h"
#include "engine/services/SqliteKeyValueStore.h"

#include <memory>

namespace korvel {

namespace {
// Both names are joined to the data directory with a slash, so a `dataDir` of "save" gives
// "save/settings.sqlite3". Changing either name leaves the data already saved under the old one
// unread.
const char* const kStoreFile = "settings.sqlite3";
const char* const kSecureFolder = "protected";
} // namespace

void installDesktopServices(const std::string& dataDir, const std::vector<std::string>& arguments, bool headless,
    float frameSeconds, const std::string& storeJournal)
{
    using eng::Services;
    const std::string storeFile = dataDir + "/" + kStoreFile;
    // Both branches open the same database file, so a journaled run sees the settings an ordinary
    // run saved.
    if (storeJournal.empty())
        Services::setStore(std::make_shared<eng::SqliteKeyValueStore>(storeFile));
    else
        Services::setStore(std::make_shared<JournaledKeyValueStore>(storeFile, storeJournal));
    Services::setSecureStore(std::make_shared<eng::FileSecureStore>(dataDir + "/" + kSecureFolder));
    Services::setBuildSettings(std::make_shared<eng::BuildSettings>(eng::BuildSettings::load(arguments)));
    Services::setHttpClient(std::make_shared<eng::CurlHttpClient>());
    eng::DesktopRewardedVideo::Settings video;
    video.frameSeconds = frameSeconds;
    Services::setRewardedVideo(std::make_shared<eng::DesktopRewardedVideo>(video));
    Services::setJavaBridge(std::make_shared<eng::DesktopJavaBridge>());
    if (headless) {
        Services::setUrlOpener(std::make_shared<HeadlessUrlOpener>());
        return;
    }
    // The mixer gets a resolver rather than a path, so sound names go through the same FileUtils
    // lookup as other callers of it.
    Services::setAudio(std::make_shared<eng::MixerAudioEngine>(
        [](const std::string& file) { return eng::FileUtils::getInstance().fullPathForFilename(file); }));
    Services::setUrlOpener(std::make_shared<eng::DesktopUrlOpener>());
}

} // namespace korvel
