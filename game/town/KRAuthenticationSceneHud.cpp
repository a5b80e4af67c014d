#include "game/town/KRAuthenticationScene.h"

#include "game/server/SignedInRequest.h"

#include "game/screens/KRBuyBitcoin.h"
#include "game/screens/KRCredits.h"
#include "game/screens/KRCryptoMining.h"
#include "game/screens/KRGlinter.h"
#include "game/screens/KRNFTDetails.h"
#include "game/screens/KRReferralProgram.h"
#include "game/screens/KRVisitLinks.h"

#include "game/hud/HUDButton.h"
#include "game/hud/KRMinedItems.h"
#include "game/hud/KRPauseScreen.h"
#include "game/hud/KRStreak.h"
#include "game/hud/KRTreasureMapHunt.h"

#include "game/server/JsonText.h"

#include "game/core/GameUtils.h"
#include "game/core/KRGameState.h"
#include "game/core/PopUpFlag.h"
#include "game/core/SoundManager.h"
#include "game/core/TilePropOperation.h"
#include "game/core/ToolBoxItem.h"

#include "engine/base/Log.h"
#include "engine/scene/Layer.h"

#include <string>

namespace {

constexpr int kHudScreenZ = 500;

// The HUD's screens that the town opens over its UI layer, by the HUD's button id.
struct HudScreen {
    int id;
    const char* name;
    eng::Node* (*make)(KRAuthenticationScene* town);
};
const HudScreen kHudScreens[] {
    { HUD_PAUSE, KRAuthenticationScene::kPauseScreenName, [](KRAuthenticationScene*) -> eng::Node* { return KRPauseScreen::createScreen(); } },
    { HUD_MINED_ITEMS, "minedItemsScreen", [](KRAuthenticationScene*) -> eng::Node* { return KRMinedItems::createScreen(); } },
    { HUD_BITCOIN_INFO, "bitcoinInfoPopUp", [](KRAuthenticationScene*) -> eng::Node* { return KRVisitLinks::createScreen(); } },
    { HUD_CREDITS, "creditsInfoPopUp", [](KRAuthenticationScene*) -> eng::Node* { return KRCredits::createScreen(); } },
    { HUD_BUY_EARN, "buyBitcoinInfoPopUp", [](KRAuthenticationScene*) -> eng::Node* { return KRBuyBitcoin::createScreen(); } },
    // The same name as the credits: whichever is open answers to it.
    { HUD_CRYPTO_MINING, "creditsInfoPopUp", [](KRAuthenticationScene*) -> eng::Node* { return KRCryptoMining::createScreen(); } },
    { HUD_GLINTER_INFO, "glinterInfoPopUp", [](KRAuthenticationScene*) -> eng::Node* { return KRGlinter::createScreen(); } },
    { HUD_TREASURE_MAP, "TreasureMapScreen", [](KRAuthenticationScene* town) -> eng::Node* {
          KRTreasureMapHunt* map = KRTreasureMapHunt::create();
          if (map)
              map->setTreasureMapHuntDelegate(town);
          return map;
      } },
    { HUD_INVITE, "ReferralProgram", [](KRAuthenticationScene*) -> eng::Node* { return KRReferralProgram::create(); } },
    { HUD_STREAK, "StreakPopUp", [](KRAuthenticationScene* town) -> eng::Node* {
          KRStreak* streak = KRStreak::create();
          if (streak)
              streak->setStreakDelegate(town);
          return streak;
      } },
    { HUD_NFT_INFO, "NFTInfoPopUp", [](KRAuthenticationScene*) -> eng::Node* { return KRNFTDetails::createScreen(); } },
};

// What eating and drinking take from the bag, and what they say when it has none.
struct Consumable {
    TileProp prop;
    int (*inBag)();
    SOUNDENUM sound;
    const char* noneText;
};
constexpr Consumable kBread { PROP_FOOD, &KRGameState::getBreadCountInBag, SOUND_BREAD, "You have 0 breads available!" };
constexpr Consumable kWater { PROP_DRINKING_WATER, &KRGameState::getWaterContainerCountInBag, SOUND_DRINKING_WATER,
                              "You have 0 Water Container available!" };

} // namespace

void KRAuthenticationScene::hudButtonDelegate(int id)
{
    if (PopUpFlag::isRaised())
        return;
    if (id == TOOL_BREAD || id == TOOL_WATER_CONTAINER)
        eatOrDrink(id == TOOL_BREAD ? PROP_FOOD : PROP_DRINKING_WATER);
    else
        openHudScreen(id);
}

void KRAuthenticationScene::openHudScreen(int id)
{
    for (const HudScreen& entry : kHudScreens) {
        if (entry.id != id)
            continue;
        eng::Node* screen = entry.make(this);
        // Without the screen the flag would block the town's input for good.
        if (!screen) {
            eng::log("The town could not open the HUD's screen %d", id);
            return;
        }
        screen->setName(entry.name);
        uiLayer->addChild(screen, kHudScreenZ);
        PopUpFlag::raiseFor(*screen);
        return;
    }
}

void KRAuthenticationScene::eatOrDrink(TileProp prop)
{
    const Consumable& consumable = prop == PROP_FOOD ? kBread : kWater;
    if (consumable.inBag() < 1) {
        showMessage(consumable.noneText);
        return;
    }
    // Before the catalogue has come, or without the account, nothing is sent and nothing is left pending.
    if (isTilePropRequested || !updateTileProp(0, prop, PROP_OP_ADD))
        return;
    isTilePropRequested = true;
    consumedProp = prop;
    SoundManager::stopSounds();
    SoundManager::playSoundByTag(consumable.sound, kSoundVolume, false);
}

bool KRAuthenticationScene::updateTileProp(int index, int prop, int operation)
{
    const std::string propId = GameUtils::getPropId(static_cast<TileProp>(prop), propsVector);
    if (index < 0 || propId.empty())
        return false;
    const std::string body = R"({"index":")" + std::to_string(index) + R"(","propId":")" + JsonText::escape(propId)
        + R"(","operationType":")" + std::to_string(operation) + R"("})";
    return SignedInRequest::put(this, this, body, REQ_UPDATE_TILE_PROPS);
}
