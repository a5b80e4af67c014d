#include "engine/services/Services.h"

#include "engine/services/BuildSettings.h"
#include "engine/services/MemoryKeyValueStore.h"
#include "engine/services/MemorySecureStore.h"
#include "engine/services/RecordingAudioEngine.h"
#include "engine/services/RecordingHttpClient.h"
#include "engine/services/RecordingJavaBridge.h"
#include "engine/services/RecordingUrlOpener.h"
#include "engine/services/ScriptedRewardedVideo.h"

namespace eng {

namespace {

// Each pair of types is its own instantiation with its own static slot, so two services never
// share one.
template <class Interface, class Fallback>
struct Slot {
    std::shared_ptr<Interface> installed;

    Interface& get()
    {
        if (!installed)
            installed = std::make_shared<Fallback>();
        return *installed;
    }

    static Slot& instance()
    {
        static Slot slot;
        return slot;
    }
};

using StoreSlot = Slot<KeyValueStore, MemoryKeyValueStore>;
using SecureSlot = Slot<SecureStore, MemorySecureStore>;
using HttpSlot = Slot<HttpClient, RecordingHttpClient>;
using AudioSlot = Slot<AudioEngine, RecordingAudioEngine>;
using VideoSlot = Slot<RewardedVideo, ScriptedRewardedVideo>;
using BridgeSlot = Slot<JavaBridge, RecordingJavaBridge>;
using UrlSlot = Slot<UrlOpener, RecordingUrlOpener>;
using SettingsSlot = Slot<BuildSettings, BuildSettings>;

unsigned long& storeRevisionCount()
{
    static unsigned long revision = 0;
    return revision;
}

} // namespace

KeyValueStore& Services::store() { return StoreSlot::instance().get(); }
void Services::setStore(std::shared_ptr<KeyValueStore> store)
{
    StoreSlot::instance().installed = std::move(store);
    ++storeRevisionCount();
}
unsigned long Services::storeRevision() { return storeRevisionCount(); }

SecureStore& Services::secureStore() { return SecureSlot::instance().get(); }
void Services::setSecureStore(std::shared_ptr<SecureStore> store) { SecureSlot::instance().installed = std::move(store); }

HttpClient& Services::httpClient() { return HttpSlot::instance().get(); }
void Services::setHttpClient(std::shared_ptr<HttpClient> client) { HttpSlot::instance().installed = std::move(client); }

AudioEngine& Services::audio() { return AudioSlot::instance().get(); }
void Services::setAudio(std::shared_ptr<AudioEngine> audio) { AudioSlot::instance().installed = std::move(audio); }

RewardedVideo& Services::rewardedVideo() { return VideoSlot::instance().get(); }
void Services::setRewardedVideo(std::shared_ptr<RewardedVideo> video) { VideoSlot::instance().installed = std::move(video); }

JavaBridge& Services::javaBridge() { return BridgeSlot::instance().get(); }
void Services::setJavaBridge(std::shared_ptr<JavaBridge> bridge) { BridgeSlot::instance().installed = std::move(bridge); }

UrlOpener& Services::urlOpener() { return UrlSlot::instance().get(); }
void Services::setUrlOpener(std::shared_ptr<UrlOpener> opener) { UrlSlot::instance().installed = std::move(opener); }

BuildSettings& Services::buildSettings() { return SettingsSlot::instance().get(); }
void Services::setBuildSettings(std::shared_ptr<BuildSettings> settings)
{
    SettingsSlot::instance().installed = std::move(settings);
}

void Services::reset()
{
    // The HTTP client first: its worker may still be finishing a transfer.
    HttpSlot::instance().installed.reset();
    StoreSlot::instance().installed.reset();
    ++storeRevisionCount();
    // If this is the last owner of a FileSecureStore, its destructor finishes the queued writes
    // first, so the call can wait for the disk.
    SecureSlot::instance().installed.reset();
    AudioSlot::instance().installed.reset();
    VideoSlot::instance().installed.reset();
    BridgeSlot::instance().installed.reset();
    UrlSlot::instance().installed.reset();
    SettingsSlot::instance().installed.reset();
}

} // namespace eng
