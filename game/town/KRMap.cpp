/*
 * Shows the hired miners at work and counts their shifts down. Entering the map starts a chain of
 * two requests: the miners' reply fills the records and asks for the hires, and the hires' reply
 * brings the end times and the server's clock. Only then does addAvailableMiners shuffle records
 * and places, create the sprites and start the tick. From there on a record's index in
 * minersVector is what ties it to its sprite's tag, so the order must not change while the tick
 * runs. Each tick moves serverTime on locally, without asking the server again.
 */
#include "game/town/KRMap.h"

#include "game/town/FailurePopup.h"
#include "game/town/HireClock.h"
#include "game/town/KRMapDelegate.h"
#include "game/town/MinerAnimations.h"
#include "game/town/MinersReply.h"
#include "game/server/SignedInRequest.h"
#include "game/town/TownLayout.h"

#include "game/server/JsonReply.h"
#include "game/server/KRServerListener.h"

#include "game/core/GameUtils.h"
#include "game/core/KRActivityIndicator.h"
#include "game/core/KRPopUp.h"
#include "game/core/PopupResult.h"
#include "game/core/SharedArt.h"
#include "game/core/SoundManager.h"

#include "engine/base/Random.h"
#include "engine/scene/RepeatForever.h"
#include "engine/scene/RotateBy.h"
#include "engine/ui/Animate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr const char* kMapImage = "Map.png";
// Of the window's height: the map's centre and height, on a tablet and otherwise.
constexpr float kMapY = 0.5f;
// On a phone the map is taller and sits a little lower: in a window 1000 high it is 900 high
// around y = 480, so it spans 30 to 930. On a tablet it is 800 high around 500 and spans 100 to
// 900.
constexpr float kMapYPhone = 0.48f;
constexpr float kMapHeight = 0.8f;
constexpr float kMapHeightPhone = 0.9f;
constexpr const char* kCloseImage = "Close.png";
// Of the map picture's own size.
constexpr eng::Vec2 kCloseAt { 0.996f, 0.27f };
constexpr float kCloseWidth = 0.08f;

// Where hired miners dig, as shares of the map picture, before shuffling: the
// first two places are shuffled among themselves, the last three among themselves.
constexpr std::array<eng::Vec2, KRMap::kPlaces> kPlaceTable {
    eng::Vec2 { 0.25f, 0.6f }, { 0.595f, 0.58f }, { 0.16f, 0.225f }, { 0.46f, 0.26f }, { 0.78f, 0.45f },
};
// Splits kPlaceTable into its two upper places (indices 0 and 1) and the three others (2 to 4). It
// has to change together with the order of that table.
constexpr std::ptrdiff_t kFirstGroup = 2;
constexpr float kMinerHeight = 0.28f;

constexpr const char* kMinerImage = "miner%sAxe.png";
// Each miner digs at its own pace, a frame every 0.10 to 0.15 s.
constexpr float kDigDelay = 0.15f;
constexpr float kDigDelaySpread = 0.05f;

constexpr const char* kRockImage = "Rock_large.png";
// Of the miner's own size.
constexpr eng::Vec2 kRockAt { 0.99f, 0.2f };
// A mirrored miner faces the other way, so its rock goes to the opposite side, just outside the
// picture's left edge.
constexpr eng::Vec2 kRockAtMirrored { -0.03f, 0.2f };
constexpr float kRockHeight = 0.3f;
constexpr eng::Vec2 kStatsAt { 0.2f, 1.0f };
constexpr float kStatsHeight = 0.6f;

constexpr const char* kStatsImage = "statsBase.png";
constexpr const char* kClockImage = "Timer.png";
constexpr const char* kHandImage = "clockPointer.png";
constexpr const char* kBlocksImage = "Mined_Blocks.png";
// Of the board's own size, and of the clock's.
constexpr eng::Vec2 kClockAt { 0.5f, 0.78f };
constexpr eng::Vec2 kBlocksSignAt { 0.5f, 0.35f };
constexpr float kSignWidth = 0.9f;
constexpr eng::Vec2 kHandAt { 0.15f, 0.45f };
constexpr float kHandHeight = 0.6f;
constexpr float kHandTurnSeconds = 2.0f;
// A full circle every two seconds. The hand only shows that the shift is running; its angle does
// not tell the time left.
constexpr float kHandTurn = 360;
constexpr eng::Vec2 kLabelAt { 0.615f, 0.45f };
constexpr eng::Vec2 kBlocksLabelAt { 0.615f, 0.5f };
constexpr const char* kFont = SharedArt::kFont;
constexpr int kLabelSize = 16;
constexpr eng::Vec2 kCentred { 0.5f, 0.5f };
constexpr eng::Vec2 kMiddleBottom { 0.5f, 0 };

eng::Label* statsLabel(const std::string& text, eng::Vec2 at, eng::Node* parent, int tag)
{
    return BaseLayer::createTTFLabelWithoutBoundry(text, at, kCentred, parent, eng::Color3B::WHITE, kFont, kLabelSize,
                                                   tag);
}

// A null node, or one that is not a label, is passed over, so callers can hand in the result of a
// tag lookup directly.
void setText(eng::Node* label, const std::string& text)
{
    if (auto* shown = dynamic_cast<eng::Label*>(label))
        shown->setString(text);
}

} // namespace

// One engine lives from the first call to the end of the process and is shared by all maps, so a
// second map continues the sequence instead of repeating the first one's layout.
std::default_random_engine& KRMap::shuffleEngine()
{
    static std::default_random_engine engine;
    return engine;
}

// Building is kept apart from create, so a map that failed to initialise is returned as null and
// never laid out.
KRMap* KRMap::showShopPopup()
{
    KRMap* map = create();
    if (map)
        map->build();
    return map;
}

KRMap* KRMap::create()
{
    auto* map = new KRMap();
    return eng::autoreleaseIfInitialized(map, map->init());
}

bool KRMap::init()
{
    if (!BaseLayer::init())
        return false;
    setName(kLayerName);
    return true;
}

void KRMap::build()
{
    dimBehind(addTouchBlocker(TAG_BLOCKER_BUTTON, false));
    const float mapY = GameUtils::ipad ? kMapY : kMapYPhone;
    BaseSprite* map = createSprite(kMapImage, TAG_MAP, { 0.5f * winSize.width, mapY * winSize.height }, this, 0);
    eng::Button* close = createButton(kCloseImage, TAG_POPUP_CANCEL, TownLayout::within(map, kCloseAt.x, kCloseAt.y),
        map, [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonCallback(sender, type); }, 1.0f);
    // Sized against the map picture's unscaled width, because the button is its child. The fit of
    // the map at the end then scales both together.
    TownLayout::fitWidth(close, kCloseWidth * map->getContentSize().width, kCloseImage);
    setDataSource();
    TownLayout::fitHeight(map, (GameUtils::ipad ? kMapHeight : kMapHeightPhone) * winSize.height, kMapImage);
}

void KRMap::setDataSource()
{
    // The records have to exist before any reply arrives: the replies are read into this vector.
    minersVector = GameUtils::createMinerData();
}

BaseSprite* KRMap::mapPicture() const
{
    return getChildByTag<BaseSprite>(TAG_MAP);
}

// The requests start here and not in build, so a map that was built but never added asks the
// server for nothing.
void KRMap::onEnter()
{
    BaseLayer::onEnter();
    GameUtils::popUpAnimation(this);
    getMinersDetail();
}

void KRMap::onExit()
{
    BaseLayer::onExit();
    KRServerListener* listener = KRServerListener::getInstance();
    // Detaches only if the map is still the listener's delegate; a screen that has registered
    // since keeps its place.
    if (listener->getKRServerDelegate() == this)
        listener->setKRServerDelegate(nullptr);
}

void KRMap::getMinersDetail()
{
    SignedInRequest::get(this, this, "", REQ_GET_MINERS);
}

void KRMap::hiredMiner()
{
    SignedInRequest::get(this, this, "", REQ_GET_HIRED_MINERS);
}

void KRMap::serverResponseCompletedWithData(int tag, picojson::object reply)
{
    KRActivityIndicator::stopAnimating(this);
    const JsonReply data(reply);
    switch (tag) {
    case REQ_GET_MINERS:
        MinersReply::readMiners(data, minersVector);
        MinersReply::markHired(data, minersVector);
        // The second request waits for the first reply, so hire details are read into records that
        // already hold the miners' data.
        hiredMiner();
        break;
    case REQ_GET_HIRED_MINERS:
        MinersReply::readHires(data, minersVector);
        // A reply without a time keeps the previous clock. The time must be set before the miners
        // are added, since their boards work out the time left from it.
        if (const std::optional<int64_t> time = MinersReply::serverTime(data))
            serverTime = *time;
        addAvailableMiners();
        break;
    default: break;
    }
}

// Pairs records with places at random. The two upper places are swapped only with each other and
// so are the lower three, and then the records are shuffled as a whole, so any miner can land in
// either group.
void KRMap::addAvailableMiners()
{
    minerSlots = kPlaceTable;
    std::default_random_engine& engine = shuffleEngine();
    std::shuffle(minerSlots.begin(), minerSlots.begin() + kFirstGroup, engine);
    std::shuffle(minerSlots.begin() + kFirstGroup, minerSlots.end(), engine);
    std::vector<MinerData*> order(minersVector.begin(), minersVector.end());
    std::shuffle(order.begin(), order.end(), engine);
    // Takes the records in their new order before the assignment below drops the old vector; order
    // itself holds plain pointers.
    eng::RefVector<MinerData> shuffled;
    for (MinerData* miner : order)
        shuffled.pushBack(miner);
    minersVector = std::move(shuffled);

    // The index counts unhired records too: they use up a place that stays empty. Records past the
    // fifth get no sprite, and the tick skips them.
    if (BaseSprite* map = mapPicture())
        for (std::size_t i = 0; i < minersVector.size() && i < kPlaces; ++i)
            createMiner(map, minersVector.at(i), static_cast<int>(i));
    schedule([this](float dt) { updateMinerStats(dt); }, kTickSeconds, kTickKey);
}

// Everything on the miner is placed in the picture's unscaled size, and the miner is fitted last
// so that rock and board shrink or grow with it. Fitting it earlier would not change their layout,
// but sizes here must always be given in those unscaled units.
void KRMap::createMiner(BaseSprite* map, MinerData* record, int index)
{
    if (!record->isHired)
        return;
    const eng::Size mapSize = map->getContentSize();
    const eng::Vec2 place = minerSlots[static_cast<std::size_t>(index)];
    const std::string image = MinerAnimations::named(kMinerImage, record->name);
    BaseSprite* miner = createSprite(image, TAG_MINER + index, { place.x * mapSize.width, place.y * mapSize.height },
                                     map, 0);
    miner->setAnchorPoint(kMiddleBottom);
    // Miner and rock are flipped by separate draws, which gives four looks for the same pictures.
    // The rock's place follows the miner's draw alone.
    const bool mirrored = eng::Random::uniformInt(0, 1) == 1;
    miner->setFlippedX(mirrored);
    const eng::Size size = miner->getContentSize();

    const eng::Vec2 rockAt = mirrored ? kRockAtMirrored : kRockAt;
    BaseSprite* rock = createSprite(kRockImage, TAG_ROCK, { rockAt.x * size.width, rockAt.y * size.height }, miner, -1);
    TownLayout::fitHeight(rock, kRockHeight * size.height, kRockImage);
    rock->setFlippedX(eng::Random::uniformInt(0, 1) == 1);

    const float delay = kDigDelay - kDigDelaySpread * static_cast<float>(eng::Random::uniformReal(0, 1));
    miner->runAction(MinerAnimations::digging(record->name, delay));

    addStatsBoard(miner, *record, { size.width, size.height });
    TownLayout::fitHeight(miner, kMinerHeight * mapSize.height, image);
}

// Sizes nest: each part is fitted within its parent's unscaled size. With a miner picture 200 high
// the board is 120 high; a map picture 1000 high then shows the miner at 280, a factor of 1.4, and
// the board at 168.
void KRMap::addStatsBoard(BaseSprite* miner, MinerData& record, eng::Vec2 minerSize)
{
    const HireClock::Parts left = HireClock::split(HireClock::millisecondsLeft(record.endTime, serverTime));
    // Time left means a partial count, and a finished shift means the whole shift's blocks. A
    // shift already over when the map opens still digs here, because the first tick is what ends
    // it.
    const float blocks = left.ended() ? HireClock::shiftBlocks(record) : HireClock::minedBlocks(record, left);
    record.minedBlocks = blocks;

    BaseSprite* stats = createSprite(kStatsImage, TAG_STATS, { kStatsAt.x * minerSize.x, kStatsAt.y * minerSize.y },
                                     miner, 0);
    stats->setAnchorPoint(kMiddleBottom);
    const float statsWidth = stats->getContentSize().width;

    BaseSprite* clock = createSprite(kClockImage, TAG_CLOCK, TownLayout::within(stats, kClockAt.x, kClockAt.y), stats, 0);
    BaseSprite* hand = createSprite(kHandImage, TAG_CLOCK_HAND, TownLayout::within(clock, kHandAt.x, kHandAt.y), clock, 0);
    TownLayout::fitHeight(hand, kHandHeight * clock->getContentSize().height, kHandImage);
    hand->runAction(eng::RepeatForever::create(eng::RotateBy::create(kHandTurnSeconds, kHandTurn)));
    statsLabel(HireClock::timeText(left), TownLayout::within(clock, kLabelAt.x, kLabelAt.y), clock, TAG_TIME);
    TownLayout::fitWidth(clock, kSignWidth * statsWidth, kClockImage);

    BaseSprite* sign = createSprite(kBlocksImage, TAG_BLOCKS_SIGN,
                                    TownLayout::within(stats, kBlocksSignAt.x, kBlocksSignAt.y), stats, 0);
    statsLabel(HireClock::blocksText(blocks), TownLayout::within(sign, kBlocksLabelAt.x, kBlocksLabelAt.y), sign,
               TAG_BLOCKS);
    TownLayout::fitWidth(sign, kSignWidth * statsWidth, kBlocksImage);
    TownLayout::fitHeight(stats, kStatsHeight * minerSize.y, kStatsImage);
}

// Recomputes each board from the end time and the clock rather than subtracting from the shown
// text, so the labels cannot drift from the records.
void KRMap::updateMinerStats(float)
{
    // Comes before the lookup of the map picture, so the clock moves on even when there is nothing
    // to draw.
    serverTime = HireClock::tick(serverTime);
    BaseSprite* map = mapPicture();
    if (!map)
        return;
    for (std::size_t i = 0; i < minersVector.size(); ++i) {
        MinerData* record = minersVector.at(i);
        // Each lookup passes null on to the next, so a miner that is not hired, has no place or
        // lacks its board ends at the check below.
        eng::Node* miner = record->isHired ? map->getChildByTag(TAG_MINER + static_cast<int>(i)) : nullptr;
        eng::Node* stats = miner ? miner->getChildByTag(TAG_STATS) : nullptr;
        eng::Node* clock = stats ? stats->getChildByTag(TAG_CLOCK) : nullptr;
        eng::Node* sign = stats ? stats->getChildByTag(TAG_BLOCKS_SIGN) : nullptr;
        if (!clock || !sign)
            continue;
        const HireClock::Parts left = HireClock::split(HireClock::millisecondsLeft(record->endTime, serverTime));
        if (left.ended()) {
            // Runs once per shift: it clears isHired, and later ticks then skip the record. The
            // nodes were looked up before that, so this same tick still writes the final time and
            // block count, which stay on the board.
            endShift(miner, clock->getChildByTag(TAG_CLOCK_HAND), *record);
            record->minedBlocks = HireClock::shiftBlocks(*record);
        } else {
            record->minedBlocks = HireClock::minedBlocks(*record, left);
        }
        setText(clock->getChildByTag(TAG_TIME), HireClock::timeText(left));
        setText(sign->getChildByTag(TAG_BLOCKS), HireClock::blocksText(record->minedBlocks));
    }
}

void KRMap::endShift(eng::Node* miner, eng::Node* hand, MinerData& record)
{
    // The digging loop would otherwise keep changing the frames under the hired sequence. Stopping
    // the miner's actions does not reach its children, so the hand is stopped separately.
    miner->stopAllActions();
    if (hand)
        hand->stopAllActions();
    record.isHired = false;
    miner->runAction(MinerAnimations::hired(record.name));
}

void KRMap::buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type)
{
    const std::optional<int> tag = releasedButtonTag(sender, type);
    if (!tag || *tag != TAG_POPUP_CANCEL)
        return;
    // The opener is told first, because leaving the parent may destroy the map. The pointer is not
    // owned, so an opener that sets itself must outlive the map or reset it to null.
    if (mapDelegate)
        mapDelegate->mapButtonCallback(POPUP_RESULT_CLOSED);
    removeFromParent();
}

void KRMap::priceButtonCallback(int, BaseSprite*)
{
}

// A failure of either request breaks the chain before addAvailableMiners, so the map stays open
// without miners or tick until it is closed. The requests are made again only when a map enters.
void KRMap::serverListenerResponseFaliure(int, std::string message)
{
    KRActivityIndicator::stopAnimating(this);
    FailurePopup::show(this, this, message);
}

void KRMap::serverResponseComplete(int)
{
    KRActivityIndicator::stopAnimating(this);
}

// Both answers just remove the pop-up, found by its type as its tag; the map itself stays open.
void KRMap::okButtonAction(Popup_Type type)
{
    removeChildByTag(type);
}

void KRMap::cancelButtonAction(Popup_Type type)
{
    removeChildByTag(type);
}
