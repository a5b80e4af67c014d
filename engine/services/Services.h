#pragma once

#include <memory>

namespace eng {

class AudioEngine;
class BuildSettings;
class HttpClient;
class JavaBridge;
class KeyValueStore;
class RewardedVideo;
class SecureStore;
class UrlOpener;

// Where the game reaches the platform's services. The desktop program installs the
// real back-ends at start-up; tests install recorders and in-memory variants. A
// service that was never installed is an in-memory (or recording) stand-in, so
// nothing ever dereferences null.
class Services {
public:
    static KeyValueStore& store();
    static void setStore(std::shared_ptr<KeyValueStore> store);
    // Changes whenever another store may answer (setStore, reset): what a caller
    // keeps in memory of the store's values is stale once it differs.
    static unsigned long storeRevision();

    static SecureStore& secureStore();
    static void setSecureStore(std::shared_ptr<SecureStore> store);

    // Stand-in: RecordingHttpClient (nothing is sent).
    static HttpClient& httpClient();
    static void setHttpClient(std::shared_ptr<HttpClient> client);

    // Stand-in: RecordingAudioEngine.
    static AudioEngine& audio();
    static void setAudio(std::shared_ptr<AudioEngine> audio);

    // Stand-in: ScriptedRewardedVideo (no placement is ever ready).
    static RewardedVideo& rewardedVideo();
    static void setRewardedVideo(std::shared_ptr<RewardedVideo> video);

    // Stand-in: RecordingJavaBridge.
    static JavaBridge& javaBridge();
    static void setJavaBridge(std::shared_ptr<JavaBridge> bridge);

    // Stand-in: RecordingUrlOpener.
    static UrlOpener& urlOpener();
    static void setUrlOpener(std::shared_ptr<UrlOpener> opener);

    // Stand-in: empty settings (no server, no key, no links).
    static BuildSettings& buildSettings();
    static void setBuildSettings(std::shared_ptr<BuildSettings> settings);

    // Drops every installed service (tests call it between cases).
    static void reset();
};

} // namespace eng
