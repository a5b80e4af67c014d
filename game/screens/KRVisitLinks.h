/*
 * Declares a screen of link buttons built around a table: a tag identifies a cell, and kLinks
 * pairs that tag with a text key. Instances come from the static factories, since the constructor
 * and init are protected. buttonCallback has the signature of a widget touch handler, so the
 * sender's tag can lead back to its table row.
 */
#pragma once

#include "game/core/BaseLayer.h"
#include "game/screens/InfoLinks.h"

#include "engine/scene/Widget.h"

#include <string>

namespace eng {
class Button;
class ScrollView;
} // namespace eng

// Where to learn about cryptocurrency and bitcoin: three explainers, four free
// wallets and two bitcoin resources whose cells show their own addresses.
class KRVisitLinks : public BaseLayer {
public:
    static KRVisitLinks* createScreen();
    static KRVisitLinks* create();
    ~KRVisitLinks() override = default;

    void onEnter() override;
    void onExit() override;

    void setupUI();
    void buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type);
    // Not placed: the caller positions the cell.
    eng::Button* createCollectionCell(const std::string& label, int tag, const std::string& background,
                                      eng::ScrollView* view);

    // A new link needs its own tag here and a row with that tag in kLinks.
    enum Tag {
        TAG_WHAT_IS_CRYPTO = 25000,
        TAG_WHAT_IS_BITCOIN = 25001,
        TAG_PROOF_OF_WORK = 25002,
        TAG_BLUE_WALLET = 25003,
        TAG_BITCOIN_INFO = 25004,
        TAG_BITCOIN_PODCAST = 25005,
        TAG_ZELCORE = 25006,
        TAG_SAMURAI = 25007,
        TAG_COINBASE = 25008,
    };
    // Defined inside the class, so InfoLinks::Link must be a complete type here; a forward
    // declaration would not do.
    static constexpr InfoLinks::Link kLinks[] {
        { TAG_WHAT_IS_CRYPTO, "visit_links.what_is_crypto" },
        { TAG_WHAT_IS_BITCOIN, "visit_links.what_is_bitcoin" },
        { TAG_PROOF_OF_WORK, "visit_links.proof_of_work" },
        { TAG_BLUE_WALLET, "visit_links.blue_wallet" },
        { TAG_BITCOIN_INFO, "visit_links.bitcoin_info" },
        { TAG_BITCOIN_PODCAST, "visit_links.bitcoin_podcast" },
        { TAG_ZELCORE, "visit_links.zelcore" },
        { TAG_SAMURAI, "visit_links.samurai" },
        { TAG_COINBASE, "visit_links.coinbase" },
    };

    BaseSprite* panel { nullptr };

protected:
    KRVisitLinks() = default;
    bool init() override;
};
