/*
 * Shows the player what has just been gained. For a bag, the stored totals before and after the
 * server's reply are compared, each kind that rose is queued, and a timed sequence on the tile
 * takes kinds off the queue and plays a banner for each. A banner pulses, then flies to the HUD
 * button for ores or for the treasure map. Collected water has its own path: a drop flies from the
 * dug tile to the water bar.
 */
#include "game/mine/KRGamePlay.h"

#include "game/mine/ResourceBag.h"

#include "game/hud/KRHUDLayer.h"

#include "game/core/KRGameState.h"
#include "game/core/SharedArt.h"
#include "game/core/SoundManager.h"
#include "game/server/JsonReply.h"
#include "game/server/ServerRequest.h"

#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/FadeOut.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/MoveTo.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Repeat.h"
#include "engine/scene/ScaleTo.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Spawn.h"
#include "engine/ui/Label.h"
#include "engine/ui/LoadingBar.h"

#include <array>

namespace {

// A row's index in kBanners is the kind number used by the queue, by totals and by
// runCollectionAnimation.
struct Banner {
    const char* image;
    const char* text;
    Tile_Type type;
};

// By CollectionAnimation_Type: the ores fly to the cart, the map pieces to the map.
constexpr std::array<Banner, 8> kBanners { {
    { "GoldenOre.png", "Gold Collected", TILE_GOLD },
    { "SilverOreLarge.png", "Silver Collected", TILE_SILVER },
    { "Coal.png", "Coal Collected", TILE_COAL },
    { "TL.png", "TL Map Piece Found", TILE_TL_MAP },
    { "BL.png", "BL Map Piece Found", TILE_BL_MAP },
    { "M.png", "M Map Piece Found", TILE_M_MAP },
    { "TR.png", "TR Map Piece Found", TILE_TR_MAP },
    { "BR.png", "BR Map Piece Found", TILE_BR_MAP },
} };
// Kinds 0 to 2 are ores, 3 to 7 map pieces; moving rows in kBanners means adjusting this too.
constexpr int kFirstMapBanner = 3;

constexpr const char* kBannerName = "Animation";
// A banner that starts while others are shown takes the first free place beside the
// middle: the middle, right of it, left of it, a pulse's width apart. Its tag keeps the place.
constexpr std::array<float, 3> kBannerPlaces { 0, 1, -1 };
// Two neighbours at full pulse reach 0.55 + 0.55 = 1.1 widths towards each other, so 1.15 keeps
// them from touching.
constexpr float kBannerPlaceWidths = 1.15f;
// Shorter than a banner's life of 2 * (0.2 + 0.5) + 1 = 2.4 s, so successive banners overlap and
// need separate places.
constexpr float kBannerGapSeconds = 2;
constexpr float kBannerWindowShare = 0.4f;
constexpr float kLightShare = 1.8f;
constexpr eng::Color3B kBannerTextColour = SharedArt::kDarkBrown;
constexpr int kBannerFontSize = 40;
constexpr float kPulseScale = 1.1f;
constexpr float kPulseUpSeconds = 0.2f;
constexpr float kPulseDownSeconds = 0.5f;
constexpr float kFlySeconds = 1;
constexpr const char* kWaterDropImage = "waterdrop.png";
constexpr float kDropFadeSeconds = 0.5f;
constexpr float kDropLeftOfBar = 0.8f;

// Must list the totals in the order of kBanners, since queueCollections turns a position here into
// a kind.
std::array<int, 8> totals(const KRGamePlay::StoredFinds& finds)
{
    return { finds.gold, finds.silver, finds.coal, finds.mapPieces[0], finds.mapPieces[1],
             finds.mapPieces[2], finds.mapPieces[3], finds.mapPieces[4] };
}

} // namespace

// When sendBusy returns false, collecting is allowed again at once; otherwise that waits for
// onCollectBagReply.
void KRGamePlay::updateCollectBag(int index)
{
    if (!sendBusy(REQ_COLLECT_BAG, "{\"index\":" + std::to_string(index) + "}", true))
        bagCollectAllowed = true;
}

void KRGamePlay::onCollectBagReply(const picojson::object& object)
{
    // Must be read before applyRewards, or both sets of totals would be equal and no banner would
    // show.
    const StoredFinds before = StoredFinds::now();
    applyRewards(JsonReply(object));
    // Without the tile the rewards still count; just the banners and the removal of the bag are
    // left out.
    if (GroundTile* tile = getTileByIndex(bagTileIndex)) {
        queueCollections(before);
        multipleCollection(tile);
        tile->removeChildByName(ResourceBag::kNodeName);
    }
    bagCollectAllowed = true;
}

// Queues a kind once however much it rose, and drops what an earlier reply left. Gold going from 2
// to 5 and the first map piece from 0 to 1 give the queue 0, 3.
void KRGamePlay::queueCollections(const StoredFinds& before)
{
    collectionQueue.clear();
    const std::array<int, 8> was = totals(before);
    const std::array<int, 8> now = totals(StoredFinds::now());
    for (std::size_t kind = 0; kind < now.size(); ++kind)
        if (now[kind] > was[kind])
            collectionQueue.push_back(static_cast<int>(kind));
}

// Lays out one slot per possible kind, 2 s apart, on the tile. With two kinds queued, the slots at
// 0 and 2 s play and the one at 4 s finds the queue empty and ends the rest.
void KRGamePlay::multipleCollection(GroundTile* tile)
{
    if (!tile || collectionQueue.empty())
        return;
    std::vector<eng::Action*> steps;
    // Captured by the callbacks, so the tile stays alive as long as they may use it.
    eng::RefPtr<GroundTile> on(tile);
    for (std::size_t step = 0; step < kBanners.size(); ++step) {
        if (step > 0)
            steps.push_back(eng::DelayTime::create(kBannerGapSeconds));
        steps.push_back(eng::CallFunc::create([this, on] {
            if (collectionQueue.empty()) {
                on->stopAllActions();
                return;
            }
            // Taken from the back, so the queue 0, 3 shows the map piece before the gold.
            const int kind = collectionQueue.back();
            collectionQueue.pop_back();
            runCollectionAnimation(kind);
        }));
    }
    tile->runAction(eng::Sequence::createWithActions(steps));
}

void KRGamePlay::runCollectionAnimation(int kind)
{
    if (kind < 0 || kind >= static_cast<int>(kBanners.size()))
        return;
    // Map pieces call the treasure button's handler before their banner is made.
    if (kind >= kFirstMapBanner)
        treasureButtonCallback(0);
    const Banner& banner = kBanners[static_cast<std::size_t>(kind)];
    playCartCollectionAnimation(banner.image, banner.text, banner.type);
}

// Finds the lowest place not held by a child with the banner name: with tags 0 and 2 present it
// returns 1. When all three are taken it returns 0, and the new banner lies over the middle one.
int KRGamePlay::freeBannerPlace() const
{
    std::array<bool, kBannerPlaces.size()> taken {};
    for (const eng::Node* child : getChildren())
        if (child->getName() == kBannerName) {
            // The collapse's banner, untagged, holds the middle.
            const int place = child->getTag();
            taken[place > 0 && place < static_cast<int>(taken.size()) ? static_cast<std::size_t>(place) : 0] = true;
        }
    for (std::size_t place = 0; place < taken.size(); ++place)
        if (!taken[place])
            return static_cast<int>(place);
    return 0;
}

void KRGamePlay::playCartCollectionAnimation(const std::string& image, const std::string& text, Tile_Type type)
{
    eng::Sprite* sprite = eng::Sprite::create(image);
    // Asked before the sprite is added, so the new banner does not count itself.
    const int place = freeBannerPlace();
    sprite->setTag(place);
    sprite->setName(kBannerName);
    sprite->setGlobalZOrder(kOverGlobalZ);
    const eng::Size size = sprite->getContentSize();
    eng::Sprite* glow = eng::Sprite::create("Light.png");
    glow->setPosition({ size.width / 2, size.height / 2 });
    glow->setScale(kLightShare * size.width / glow->getContentSize().height);
    glow->setGlobalZOrder(kOverGlobalZ - 1);
    sprite->addChild(glow);
    eng::Label* caption = createTTFLabel(text, { size.width / 2, 0 }, { 0.5f, 1 }, sprite, kBannerTextColour,
                                         SharedArt::kFont, kBannerFontSize, -1);
    caption->setGlobalZOrder(kOverGlobalZ + 1);
    // Makes the picture 0.4 of the window's height: 0.4 * 1000 / 200 = 2. Pulse and place offset
    // build on this scale.
    const float scale = size.height > 0 ? kBannerWindowShare * screenSize.height / size.height : 1;
    sprite->setScale(scale);
    sprite->setPosition({ screenSize.width / 2 + kBannerPlaces[static_cast<std::size_t>(place)] * kBannerPlaceWidths * size.width * scale,
                          screenSize.height / 2 });
    addChild(sprite);

    const bool ore = type == TILE_GOLD || type == TILE_SILVER || type == TILE_COAL;
    // Without a HUD the banner shrinks away where it stands.
    const eng::Vec2 target = !hudLayer ? sprite->getPosition()
        : ore                           ? hudLayer->getMinedItemsButtonPos()
                                        : hudLayer->getTreasureMapBtnPos();
    eng::Action* pulse = eng::Sequence::create(
        { eng::ScaleTo::create(kPulseUpSeconds, kPulseScale * scale), eng::ScaleTo::create(kPulseDownSeconds, scale) });
    sprite->runAction(eng::Sequence::create(
        { eng::Repeat::create(pulse, 2),
          eng::Spawn::create({ eng::MoveTo::create(kFlySeconds, target), eng::ScaleTo::create(kFlySeconds, 0) }),
          eng::CallFunc::create([this] {
              if (eng::Node* oldest = getChildByName(kBannerName))
                  oldest->removeFromParent();
          }) }));
    SoundManager::playSoundByTag(SOUND_ITEM_COLLECTION, kSoundVolume, false);
}

// Does nothing, not even the sound, when the dug tile or the water bar is absent.
void KRGamePlay::playWaterCollectionAnimation()
{
    GroundTile* target = getTileByIndex(digging.targetIndex());
    eng::LoadingBar* bar = hudLayer ? hudLayer->getWaterBar() : nullptr;
    if (!target || !bar)
        return;
    eng::Sprite* drop = eng::Sprite::create(kWaterDropImage);
    // Starts the drop at the tile's shown width, so it seems to come out of the tile.
    drop->setScale(target->getContentSize().width * target->getScaleX() / drop->getContentSize().width);
    // The tile's position is relative to the ground layer but the drop is a child of this node, so
    // it goes through world space; the bar's position below needs the same.
    drop->setPosition(convertToNodeSpace(groundLayer->convertToWorldSpace(target->getPosition())));
    drop->setGlobalZOrder(kOverGlobalZ);
    addChild(drop);
    const eng::Vec2 barAt = convertToNodeSpace(bar->getParent()->convertToWorldSpace(bar->getPosition()));
    // Aims left of the bar's position by 0.8 of its shown width: at x = 500 with a width of 200,
    // the drop lands at 340.
    const eng::Vec2 to { barAt.x - kDropLeftOfBar * bar->getContentSize().width * bar->getScaleX(), barAt.y };
    // Ends the drop at the bar's shown height: a bar 30 high and a picture 60 high give 0.5.
    const float endScale = bar->getContentSize().height * bar->getScaleY() / drop->getContentSize().height;
    // The fade starts after the flight has ended, and the drop then removes itself, so several
    // drops can be under way independently.
    drop->runAction(eng::Sequence::create(
        { eng::Spawn::create({ eng::MoveTo::create(kFlySeconds, to), eng::ScaleTo::create(kFlySeconds, endScale) }),
          eng::FadeOut::create(kDropFadeSeconds), eng::RemoveSelf::create() }));
    SoundManager::playSoundByTag(SOUND_ITEM_COLLECTION, kSoundVolume, false);
}
