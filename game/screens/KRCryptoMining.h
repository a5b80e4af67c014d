/*
 * Declares a link page whose buttons are identified by tag. A tag leads to its link through
 * kLinks, and the three resource cells also take their visible text from kDomains, so a cell's tag
 * has to appear in both tables. setupUI lays the page out, and buttonCallback hands touches on
 * with kLinks.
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

// Resources on mining cryptocurrency: a GPU rig, a mining system, and sites for
// pool statistics, profitability and electrical capacity.
class KRCryptoMining : public BaseLayer {
public:
    static KRCryptoMining* createScreen();
    static KRCryptoMining* create();
    ~KRCryptoMining() override = default;

    void onEnter() override;
    void onExit() override;

    // init already calls this; a second call would build another panel and overwrite the pointer
    // to the first.
    void setupUI();
    void buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type);
    eng::Button* createCollectionCell(const std::string& label, int tag, const std::string& background,
                                      eng::ScrollView* view, eng::Vec2 position);

    enum Tag {
        TAG_RIG_ARTICLE = 25001,
        TAG_RIG_VIDEO = 25002,
        TAG_MINING_OS = 25003,
        TAG_POOL_STATS = 25004,
        TAG_PROFITABILITY = 25005,
        TAG_CIRCUIT_BREAKER = 25006,
    };
    static constexpr InfoLinks::Link kLinks[] {
        { TAG_RIG_ARTICLE, "crypto_mining.rig_article" },
        { TAG_RIG_VIDEO, "crypto_mining.rig_video" },
        { TAG_MINING_OS, "crypto_mining.mining_os" },
        { TAG_POOL_STATS, "crypto_mining.pool_stats" },
        { TAG_PROFITABILITY, "crypto_mining.profitability" },
        { TAG_CIRCUIT_BREAKER, "crypto_mining.circuit_breaker" },
    };
    // The domain names the three resource cells show.
    static constexpr InfoLinks::Link kDomains[] {
        { TAG_POOL_STATS, "crypto_mining.pool_stats.domain" },
        { TAG_PROFITABILITY, "crypto_mining.profitability.domain" },
        { TAG_CIRCUIT_BREAKER, "crypto_mining.circuit_breaker.domain" },
    };

    // Null until setupUI runs. The defaulted destructor does not delete it.
    BaseSprite* panel { nullptr };

protected:
    // Protected, so outside code gets a screen through create, which also runs init.
    KRCryptoMining() = default;
    bool init() override;
};
