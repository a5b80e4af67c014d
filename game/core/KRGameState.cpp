#include "game/core/KRGameState.h"

#include "game/core/MineDataManager.h"
#include "game/core/RememberedFlag.h"

#include "engine/base/Log.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Services.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <initializer_list>

namespace {

// The keys as the store takes them, made once: the mine asks for some at every
// frame, and a key built for each read allocates once it is longer than a short
// string holds.
namespace Keys {
#define KR_KEY_TEXT(type, key, ...) const std::string key { #key };
KR_GAME_STATE_TABLE(KR_KEY_TEXT, KR_KEY_TEXT, KR_KEY_TEXT)
#undef KR_KEY_TEXT
} // namespace Keys

namespace Defaults {
// A key that only the reset writes (the oxygen bar) reads no default.
#define KR_KEY_DEFAULT(type, key, fallback, ...) [[maybe_unused]] constexpr auto key = fallback;
KR_GAME_STATE_TABLE(KR_KEY_DEFAULT, KR_KEY_DEFAULT, KR_KEY_DEFAULT)
#undef KR_KEY_DEFAULT
} // namespace Defaults

#define KR_KEY_ENTRY(type, key, ...) #key,
constexpr std::array kAllKeys { KR_GAME_STATE_TABLE(KR_KEY_ENTRY, KR_KEY_ENTRY, KR_KEY_ENTRY) };
#undef KR_KEY_ENTRY

constexpr int kHitsPerPick = 30;
constexpr float kCoinsAfterReset = -50.0f;
constexpr int kFullPercentage = 100;

eng::KeyValueStore& store() { return eng::Services::store(); }

template <class T>
T readStored(const std::string& key, T fallback);

template <>
int readStored<int>(const std::string& key, int fallback) { return store().getInt(key, fallback); }
template <>
float readStored<float>(const std::string& key, float fallback) { return store().getFloat(key, fallback); }
// The flags the mine asks for at every frame: a video playing, the collapse running.
struct FrequentFlag {
    const std::string& key;
    RememberedFlag flag;
};
FrequentFlag frequentFlags[] { { Keys::AdsRunningStatus, {} }, { Keys::MiniGame, {} } };

RememberedFlag* rememberedFlagOf(const std::string& key)
{
    for (FrequentFlag& frequent : frequentFlags)
        if (&frequent.key == &key)
            return &frequent.flag;
    return nullptr;
}

template <>
bool readStored<bool>(const std::string& key, bool fallback)
{
    if (RememberedFlag* flag = rememberedFlagOf(key))
        return flag->get([&key, fallback] { return store().getBool(key, fallback); });
    return store().getBool(key, fallback);
}
template <>
std::string readStored<std::string>(const std::string& key, std::string fallback)
{
    return store().getString(key, fallback);
}

void writeStored(const std::string& key, int value) { store().setInt(key, value); }
// A reply's number beyond a float's range (1e300 glinters) becomes infinite here:
// the balance keeps what it had rather than store a value nothing can show or spend.
void writeStored(const std::string& key, float value)
{
    if (!std::isfinite(value)) {
        eng::log("Game state: %s keeps its value instead of %f", key.c_str(), static_cast<double>(value));
        return;
    }
    store().setFloat(key, value);
}
void writeStored(const std::string& key, bool value)
{
    store().setBool(key, value);
    if (RememberedFlag* flag = rememberedFlagOf(key))
        flag->remember(value);
}
void writeStored(const std::string& key, const std::string& value) { store().setString(key, value); }

void writeInts(std::initializer_list<std::reference_wrapper<const std::string>> keys, int value)
{
    for (const std::string& key : keys)
        store().setInt(key, value);
}

} // namespace

#define KR_DEFINE_PAIR(type, key, fallback, getter, setter)                          \
    type KRGameState::getter() { return readStored<type>(Keys::key, Defaults::key); } \
    void KRGameState::setter(type value) { writeStored(Keys::key, value); }
#define KR_DEFINE_GETTER(type, key, fallback, getter) \
    type KRGameState::getter() { return readStored<type>(Keys::key, Defaults::key); }
#define KR_DEFINE_KEY(type, key, fallback)
KR_GAME_STATE_TABLE(KR_DEFINE_PAIR, KR_DEFINE_GETTER, KR_DEFINE_KEY)
#undef KR_DEFINE_PAIR
#undef KR_DEFINE_GETTER
#undef KR_DEFINE_KEY

void KRGameState::setIronPickHit()
{
    writeStored(Keys::IronPickHit, getIronPickHit() + 1);
}

void KRGameState::resetIronPickHit()
{
    writeStored(Keys::IronPickHit, 0);
}

void KRGameState::setRewardLoadInitTime(int64_t seconds)
{
    writeStored(Keys::RewardLoadInitTime, std::to_string(seconds));
}

int64_t KRGameState::getRewardLoadInitTime()
{
    // Read like strtol: leading blanks, a sign, the digits up to the first
    // non-digit; a text without digits is 0 (the video is offered at once).
    const std::string text = readStored<std::string>(Keys::RewardLoadInitTime, Defaults::RewardLoadInitTime);
    // Text such as "1800x" gives 1800, and a number too large for the type is clamped to its
    // limit.
    return std::strtoll(text.c_str(), nullptr, 10);
}

void KRGameState::resetAllHeathParameter()
{
    writeInts({ Keys::HealthPercentage, Keys::OxygenPercentage, Keys::WaterPercentage }, kFullPercentage);
}

void KRGameState::resetAllHeathParameterForFree()
{
    resetAllHeathParameter();
}

void KRGameState::resetAllGameData()
{
    writeInts({ Keys::Water, Keys::ManualLift, Keys::StorageShed, Keys::WaterTowerCount, Keys::LargeBackpack,
                  Keys::MediumBackpack },
        0);
    writeStored(Keys::SmallBackpack, 1);
    writeInts({ Keys::Bread, Keys::WaterContainer, Keys::PullyCount, Keys::LadderCount, Keys::LanternCount }, 0);
    writeStored(Keys::coins, kCoinsAfterReset);
    writeStored(Keys::glinter, 0.0f);
    resetAllHeathParameter();
    writeInts({ Keys::CoalCount, Keys::SilverCount, Keys::GoldCount, Keys::DynamiteCount, Keys::IronPickHit,
                  Keys::AxeCount },
        0);
    MineDataManager::getInstance()->setShowTutorial(true);
}

void KRGameState::updateCoinsByAmount(float amount)
{
    // A sum that is no longer finite is dropped by the float write, leaving the old balance.
    setCoins(getCoins() + amount);
}

int KRGameState::picksFromHits(int hits)
{
    // Divided as floats, because integer division would drop the remainder before ceil sees it: 0
    // hits give 0, 1 and 30 give 1, 31 give 2.
    return static_cast<int>(std::ceil(static_cast<float>(hits) / static_cast<float>(kHitsPerPick)));
}

std::span<const char* const> KRGameState::storedKeys()
{
    // The span points at a constant array that lives as long as the program, so callers may keep
    // it.
    return kAllKeys;
}
