/*
 * Declares a pop-up screen of offer links, with the tags that tie its parts together. A tag marks
 * a cell, comes back with the touch and picks the setting to open from kLinks. The create
 * functions run init, which calls setupUI once, so callers need not call it.
 */
#pragma once

#include "game/core/BaseLayer.h"
#include "game/screens/InfoLinks.h"

#include "engine/base/Geometry.h"
#include "engine/scene/Widget.h"

#include <string>

namespace eng {
class Button;
class ScrollView;
} // namespace eng

// Seven partner offers for buying, earning and paying with bitcoin.
class KRBuyBitcoin : public BaseLayer {
public:
    static KRBuyBitcoin* createScreen();
    static KRBuyBitcoin* create();
    ~KRBuyBitcoin() override = default;

    void onEnter() override;
    void onExit() override;

    void setupUI();
    void buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type);
    eng::Button* createCollectionCell(const std::string& label, int tag, const std::string& icon,
                                      const std::string& background, eng::ScrollView* view, eng::Vec2 position);

    // Kept distinct from one another, since the tag is all that tells the released cells apart.
    enum Tag {
        TAG_CASH_APP = 25001,
        TAG_BINANCE = 25002,
        TAG_FOLD = 25003,
        TAG_BITREFILL = 25004,
        TAG_STRIKE = 25005,
        TAG_BLOCKFI = 25006,
        TAG_LOLLI = 25007,
    };
    // An offer whose tag has no entry here would still show its cell, but a release on it would
    // open nothing.
    static constexpr InfoLinks::Link kLinks[] {
        { TAG_CASH_APP, "buy_bitcoin.cash_app" },
        { TAG_BINANCE, "buy_bitcoin.binance" },
        { TAG_FOLD, "buy_bitcoin.fold" },
        { TAG_BITREFILL, "buy_bitcoin.bitrefill" },
        { TAG_STRIKE, "buy_bitcoin.strike" },
        { TAG_BLOCKFI, "buy_bitcoin.blockfi" },
        { TAG_LOLLI, "buy_bitcoin.lolli" },
    };
    // The referral code the interest offer's cell shows.
    static constexpr const char* kReferralCode = "buy_bitcoin.blockfi.referral_code";

    // Null until setupUI has made it.
    BaseSprite* panel { nullptr };

protected:
    KRBuyBitcoin() = default;
    bool init() override;
};
