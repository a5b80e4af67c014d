#pragma once

#include "game/town/KRCircleWipeLayer.h"

namespace eng {
class Label;
class Scene;
} // namespace eng

// The story screen between the intro and the town: a street with a building, a
// shop and three carts with slogans under the story's text. It waits for Skip,
// closes its wipe and fades into the town.
class KRGameStartScene : public KRCircleWipeLayer {
public:
    static constexpr const char* kLayerName = "KRGameStartScene";
    enum Tag {
        TAG_PICTURE = 80,
        TAG_TEXT_PANEL = 0,
        TAG_SKIP = 111,
    };
    static constexpr int kOverlayZ = 30;
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr const char* kStoryText =
        "Welcome to a new era. To catch you up on recent events - global markets have collapsed. Fiat currencies "
        "such as the U.S. Dollar have lost nearly all value and it\u2019s the Gold Rush 2.0.  Gold, Silver, and Bitcoin "
        "have been adopted as national currencies and are used daily for the purchase and sale of goods and "
        "services. This story follows someone who left the city in search of Gold and Silver in order to provide "
        "for his family and rebuild his life.";
    static constexpr const char* kPrintMore = "Print More!!!";
    static constexpr const char* kFixTheEconomy = "That'll fix the economy!!!";

    // A new scene holding a new story layer; null when either cannot be made.
    static eng::Scene* createScene();
    static KRGameStartScene* create();

protected:
    KRGameStartScene() = default;
    bool init() override;

    float overlayWidth() const override { return getContentSize().width; }
    int overlayZ() const override { return kOverlayZ; }
    bool closingGoesOn(float radius) const override { return radius >= 0; }
    void wipeClosed() override;

private:
    // The street and the text panel; returns the street's top edge.
    float addStreet();
    void addBuildings(float streetTop);
    static void addSlogan(eng::Node* cart, const char* text, float fontSize);
};
