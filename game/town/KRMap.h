#pragma once

#include "game/server/KRServerDelegate.h"

#include "game/core/BaseLayer.h"
#include "game/core/KRPopUpDelegate.h"
#include "game/core/MinerData.h"

#include "engine/base/RefVector.h"
#include "engine/scene/Widget.h"

#include <array>
#include <cstdint>
#include <random>

class KRMapDelegate;

// The hired-miners map over the town: every miner the player has hired digs at
// one of five places under a board with the time left in the shift and the
// blocks mined so far, counted on once a second from the server's clock. A shift
// that runs out here stops its miner and shows the whole shift's blocks; ending
// hires on the server is the town's business. The close button is the only way out.
class KRMap : public BaseLayer, public KRPopUpDelegate, public KRServerDelegate {
public:
    static constexpr const char* kLayerName = "KRMap";
    enum Tag {
        TAG_BLOCKER_BUTTON = 0,
        TAG_MAP = 12004,
        TAG_MINER = 11000,
        TAG_ROCK = 0,
        TAG_STATS = 12020,
        TAG_CLOCK = 12021,
        TAG_TIME = 12022,
        TAG_BLOCKS_SIGN = 12023,
        TAG_BLOCKS = 12024,
        TAG_CLOCK_HAND = 12025,
    };
    static constexpr float kTickSeconds = 1.0f;
    static constexpr const char* kTickKey = "updateMinerStats";
    static constexpr std::size_t kPlaces = 5;

    // Built with the catalogue's miners; not yet added. The miners are asked for when it enters.
    static KRMap* showShopPopup();
    static KRMap* create();

    void setMapDelegate(KRMapDelegate* delegate) { mapDelegate = delegate; }

    // The card delegate's operation, which the map has no use for.
    virtual void priceButtonCallback(int index, BaseSprite* card);
    void serverResponseComplete(int tag) override;
    void serverListenerResponseFaliure(int tag, std::string message) override;
    void serverResponseCompletedWithData(int tag, picojson::object reply) override;
    void okButtonAction(Popup_Type type) override;
    void cancelButtonAction(Popup_Type type) override;

    void onEnter() override;
    void onExit() override;

    void buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type);
    // The once-a-second tick; the elapsed time is not used.
    void updateMinerStats(float dt);

    const eng::RefVector<MinerData>& miners() const { return minersVector; }
    int64_t getServerTime() const { return serverTime; }

    // The places' shuffles draw from this engine, never seeded by the game, so the
    // n-th drawing after a launch is the same in every launch; tests seed it.
    static std::default_random_engine& shuffleEngine();

protected:
    KRMap() = default;
    bool init() override;

private:
    void build();
    void setDataSource();
    void getMinersDetail();
    void hiredMiner();
    void addAvailableMiners();
    void createMiner(BaseSprite* map, MinerData* miner, int index);
    void addStatsBoard(BaseSprite* miner, MinerData& record, eng::Vec2 minerSize);
    void endShift(eng::Node* miner, eng::Node* hand, MinerData& record);
    BaseSprite* mapPicture() const;

    eng::RefVector<MinerData> minersVector;
    std::array<eng::Vec2, kPlaces> minerSlots {};
    int64_t serverTime { 0 };
    KRMapDelegate* mapDelegate { nullptr };
};
