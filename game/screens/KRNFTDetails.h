#pragma once

#include "game/core/BaseLayer.h"
#include "game/screens/InfoLinks.h"

#include "engine/scene/Widget.h"

// Where to find NFTs: the game's own collection, a marketplace and a site of
// NFTs on the Ravencoin network. Nothing scrolls: the rows sit on the panel.
class KRNFTDetails : public BaseLayer {
public:
    static KRNFTDetails* createScreen();
    static KRNFTDetails* create();
    ~KRNFTDetails() override = default;

    void onEnter() override;
    void onExit() override;

    void setupUI();
    void buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type);

    enum Tag {
        // The panel's own tag: this screen has no TAG_PANEL.
        TAG_NFT_PANEL = 120000,
        TAG_COLLECTION = 120001,
        TAG_MARKETPLACE = 120002,
        TAG_RAVENCOIN_NFTS = 120003,
    };
    static constexpr InfoLinks::Link kLinks[] {
        { TAG_COLLECTION, "nft.collection" },
        { TAG_MARKETPLACE, "nft.marketplace" },
        { TAG_RAVENCOIN_NFTS, "nft.ravencoin_nfts" },
    };

    BaseSprite* panel { nullptr };

protected:
    KRNFTDetails() = default;
    bool init() override;
};
