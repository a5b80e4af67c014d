/*
 * Declares a plain text page whose two buttons find their links by tag in kLinks; outside code
 * gets the page from create, because the constructor is protected.
 */
#pragma once

#include "game/core/BaseLayer.h"
#include "game/screens/InfoLinks.h"

#include "engine/scene/Widget.h"

// What the game's token is, with links to two wallets that hold it.
class KRGlinter : public BaseLayer {
public:
    static KRGlinter* createScreen();
    static KRGlinter* create();
    ~KRGlinter() override = default;

    void onEnter() override;
    void onExit() override;

    void setupUI();
    void buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type);

    enum Tag {
        TAG_RAVENCOIN_WALLET = 25001,
        TAG_WALLET_VENDOR = 25002,
    };
    static constexpr InfoLinks::Link kLinks[] {
        { TAG_RAVENCOIN_WALLET, "glinter.ravencoin_wallet" },
        { TAG_WALLET_VENDOR, "glinter.wallet_vendor" },
    };

    // Null until init has run setupUI; the defaulted destructor does not delete it.
    BaseSprite* panel { nullptr };

protected:
    KRGlinter() = default;
    bool init() override;
};
