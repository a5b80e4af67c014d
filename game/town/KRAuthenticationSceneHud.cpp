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
#include "game/hud/HudScreens.h"

#include "game/server/JsonText.h"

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

// The town's own screens behind HUD buttons, over the HUD's screens that both
// scenes open (HudScreens), by the HUD's button id.
struct TownScreen {
    int id;
    const char* name;
    BaseLayer* (*make)();
};
const TownScreen kTownScreens[] {
    { HUD_BITCOIN_INFO, "bitcoinInfoPopUp", []() -> BaseLayer* { return KRVisitLinks::createScreen(); } },
    { HUD_CREDITS, "creditsInfoPopUp", []() -> BaseLayer* { return KRCredits::createScreen(); } },
    { HUD_BUY_EARN, "buyBitcoinInfoPopUp", []() -> BaseLayer* { return KRBuyBitcoin::createScreen(); } },
    // The same name as the credits: whichever is open answers to it.
    { HUD_CRYPTO_MINING, "creditsInfoPopUp", []() -> BaseLayer* { return KRCryptoMining::createScreen(); } },
    { HUD_GLINTER_INFO, "glinterInfoPopUp", []() -> BaseLayer* { return KRGlinter::createScreen(); } },
    { HUD_INVITE, "ReferralProgram", []() -> BaseLayer* { return KRReferralProgram::create(); } },
    { HUD_NFT_INFO, "NFTInfoPopUp", []() -> BaseLayer* { return KRNFTDetails::createScreen(); } },
};

const TownScreen* townScreen(int id)
{
    for (const TownScreen& entry : kTownScreens)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

// What eating and drinking take from the bag, and what they say when it has none.
struct Consumable {
    TileProp prop;
    // A function and not a number, so the count is read at the moment of the press.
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
    const TownScreen* own = townScreen(id);
    if (!own && !HudScreens::opens(id))
        return;
    BaseLayer* screen = own ? own->make() : HudScreens::create(id, this, this);
    // Without the screen the flag would block the town's input for good.
    if (!screen) {
        eng::log("The town could not open the HUD's screen %d", id);
        return;
    }
    if (own)
        screen->setName(own->name);
    uiLayer->addChild(screen, kHudScreenZ);
    PopUpFlag::raiseFor(*screen);
}

void KRAuthenticationScene::eatOrDrink(TileProp prop)
{
    const Consumable& consumable = prop == PROP_FOOD ? kBread : kWater;
    if (consumable.inBag() < 1) {
        showMessage(consumable.noneText);
        return;
    }
    // Before the catalogue has come, or without the account, nothing is sent and nothing is left pending.
    if (meal.isPending() || !updateTileProp(0, prop, PROP_OP_ADD))
        return;
    meal.sent(prop);
    SoundManager::stopSounds();
    SoundManager::playSoundByTag(consumable.sound, kSoundVolume, false);
}

bool KRAuthenticationScene::updateTileProp(int index, int prop, int operation)
{
    const std::string propId = catalogues.propIdOf(static_cast<TileProp>(prop));
    if (index < 0 || propId.empty())
        return false;
    const std::string body = R"({"index":")" + std::to_string(index) + R"(","propId":")" + JsonText::escape(propId)
        + R"(","operationType":")" + std::to_string(operation) + R"("})";
    return SignedInRequest::put(this, this, body, REQ_UPDATE_TILE_PROPS);
}
