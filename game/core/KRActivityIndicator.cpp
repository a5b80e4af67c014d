/*
 * Puts a busy overlay on a node and takes it off again. Starting stacks an invisible touch
 * blocker, an endlessly turning loader and a text label on a new layer. No state is kept between
 * the calls: stopping finds the overlay by its tag alone, so it must be given the same node as the
 * start.
 */
#include "game/core/KRActivityIndicator.h"

#include "game/core/BaseLayer.h"
#include "game/core/LayoutScale.h"

#include "engine/scene/RepeatForever.h"
#include "engine/scene/RotateBy.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace {

constexpr const char* kBlockerImage = "sky_up.png";
constexpr const char* kLoaderImage = "loader.png";
// A quarter turn every 0.3 s.
constexpr float kTurnTime = 0.3f;
// At 90 degrees per 0.3 s a full turn takes 1.2 s. The turn is relative, so each repeat carries on
// from where the last one ended.
constexpr float kTurnAngle = 90;

constexpr const char* kFont = "arial.fnt";
constexpr int kTextSize = 50;
// Of the overlay's size.
constexpr eng::Vec2 kTextAt { 0.5f, 0.4f };
constexpr eng::Vec2 kCentred { 0.5f, 0.5f };

eng::Vec2 centreOf(const eng::Node* node)
{
    const eng::Size size = node->getContentSize();
    return { size.width / 2, size.height / 2 };
}

void addBlocker(BaseLayer* overlay, const eng::Node* node)
{
    eng::Button* blocker = BaseLayer::createButton(kBlockerImage, centreOf(node), 0);
    blocker->setOpacity(0);
    const eng::Size image = blocker->getContentSize();
    // Each axis gets its own factor, so the picture may be stretched; at opacity 0 this is not
    // seen.
    blocker->setScale(LayoutScale::fit(overlay->winSize.width, image.width, kBlockerImage),
                      LayoutScale::fit(overlay->winSize.height, image.height, kBlockerImage));
    overlay->addChild(blocker);
}

} // namespace

BaseLayer* KRActivityIndicator::startAnimating(eng::Node* node, const std::string& text)
{
    if (!node)
        return nullptr;
    BaseLayer* overlay = BaseLayer::create();
    if (!overlay)
        return nullptr;
    overlay->setTag(TAG_OVERLAY);
    node->addChild(overlay, kOverlayZ);
    addBlocker(overlay, node);

    BaseSprite* loader = BaseLayer::createSprite(kLoaderImage, 0, centreOf(overlay), overlay, 0);
    loader->runAction(eng::RepeatForever::create(eng::RotateBy::create(kTurnTime, kTurnAngle)));

    const eng::Size size = overlay->getContentSize();
    // On an overlay of 1000 by 500 the text is centred at (500, 200). The factory does not add the
    // label, hence the addChild below.
    eng::Label* label = BaseLayer::createBMFLabel(text, { kTextAt.x * size.width, kTextAt.y * size.height }, kCentred,
                                                  eng::Color3B::BLACK, kFont, kTextSize, TAG_LABEL);
    overlay->addChild(label);
    return overlay;
}

void KRActivityIndicator::stopAnimating(eng::Node* node)
{
    if (!node)
        return;
    eng::Node* overlay = node->getChildByTag(TAG_OVERLAY);
    if (!overlay)
        return;
    // The children go first, because the overlay may no longer exist once the node has let go of
    // it.
    overlay->removeAllChildren(true);
    node->removeChild(overlay, true);
}
