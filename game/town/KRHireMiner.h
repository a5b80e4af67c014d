#pragma once

#include "game/town/KRHireMinerCellDelegate.h"

#include "game/server/KRServerDelegate.h"

#include "game/core/BaseLayer.h"
#include "game/core/KRPopUpDelegate.h"
#include "game/core/MinerData.h"

#include "engine/base/RefVector.h"
#include "engine/scene/Widget.h"

#include <cstddef>
#include <optional>
#include <string>

namespace eng {
class ScrollView;
}
class KRHireMinerDelegate;

// The hire board over the town: one card per hireable miner in a scroll that
// shows one card at a time, Previous and Next to page, and a close button. It
// starts with the catalogue and, for a signed-in player, shows the server's list
// with the miners already hired stamped. Hire sends the request at once; the
// server decides, and a hire that went through tells the opener and stamps the card.
class KRHireMiner : public BaseLayer, public KRHireMinerCellDelegate, public KRPopUpDelegate, public KRServerDelegate {
public:
    static constexpr const char* kLayerName = "KRHireMiner";
    enum Tag {
        TAG_BLOCKER_BUTTON = 0,
        TAG_BOARD = 12004,
        TAG_PREVIOUS = 12005,
        TAG_NEXT = 12006,
        TAG_SCROLL = 12007,
    };
    static constexpr float kPageSeconds = 0.5f;

    // Built, with the miners request sent for a signed-in player; not yet added.
    static KRHireMiner* showShopPopup();
    static KRHireMiner* create();

    void setHireMinerDelegate(KRHireMinerDelegate* delegate) { hireMinerDelegate = delegate; }

    void priceButtonCallback(int index, BaseSprite* card) override;
    void serverResponseComplete(int tag) override;
    void serverListenerResponseFaliure(int tag, std::string message) override;
    void serverResponseCompletedWithData(int tag, picojson::object reply) override;
    void okButtonAction(Popup_Type type) override;
    void cancelButtonAction(Popup_Type type) override;

    void onEnter() override;
    void onExit() override;

    void buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type);

    const eng::RefVector<MinerData>& miners() const { return minersVector; }
    eng::ScrollView* scroll() const { return minersScroll; }
    int selectedIndex() const { return selectedMinerIndex; }

    // Where Previous or Next moves the scroll from the percent p with n cards;
    // nothing with fewer than two cards or past the last one.
    static std::optional<float> pageTarget(float percent, std::size_t cards, bool next);

protected:
    KRHireMiner() = default;
    bool init() override;

private:
    void build();
    void setDataSource();
    void createMinersScroll(BaseSprite* board);
    void createLeftRightButton(BaseSprite* board);
    void addCards();
    void updateMinersScroll();
    void getMinersDetail();
    void hireMiner(std::string minerId);
    void page(bool next);
    void hired(const picojson::object& reply);

    eng::Size cardSize;
    eng::ScrollView* minersScroll { nullptr };
    eng::RefVector<MinerData> minersVector;
    KRHireMinerDelegate* hireMinerDelegate { nullptr };
    int selectedMinerIndex { -1 };
};
