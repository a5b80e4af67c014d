/*
 * Draws a wipe by replacing a circle inside a stencil on a repeating timer. circleOpen and
 * circleClose set the start radius and direction, then build an overlay and start the tick; each
 * tick runs both step methods, and circleState lets just one of them act. stencilNode and clipNode
 * point at the newest overlay, so redraws leave an older one as it was. measureDiagonal has to run
 * first, because both directions take their limit or start from maxCircleRadius.
 */
#include "game/town/KRCircleWipeLayer.h"

#include "game/town/TownLayout.h"

#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClippingNode.h"
#include "engine/ui/DrawNode.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kTickKey = "circleWipe";
constexpr float kLineWidth = 2;
constexpr unsigned kFirstSegments = 32;
constexpr unsigned kRedrawSegments = 60;
constexpr eng::Color4F kStencilColour { 0, 1, 0, 1 };
constexpr int kOverlayImageZ = 1;
constexpr const char* kSkipImage = "Skip.png";
constexpr int kSkipZ = 20;
constexpr eng::Vec2 kBottomRight { 1, 0 };

// The name set here is how redraw finds the previous circle to remove.
eng::DrawNode* circleOf(float radius, unsigned segments)
{
    eng::DrawNode* circle = eng::DrawNode::create(kLineWidth);
    // A radius stepped below zero closes the circle; it never turns it inside out.
    circle->drawSolidCircle({ 0, 0 }, std::max(radius, 0.0f), 0, segments, kStencilColour);
    circle->setName(KRCircleWipeLayer::kCircleName);
    return circle;
}

} // namespace

void KRCircleWipeLayer::measureDiagonal()
{
    maxCircleRadius = std::sqrt(winSize.width * winSize.width + winSize.height * winSize.height);
}

void KRCircleWipeLayer::circleOpen()
{
    circleRadius = 0;
    circleState = CIRCLE_OPENING;
    addOverlay();
}

void KRCircleWipeLayer::circleClose()
{
    circleRadius = maxCircleRadius;
    circleState = CIRCLE_CLOSING;
    addOverlay();
}

// The radius must be set before this call, since the first circle is drawn from it. The inverted
// clip shows the dark image outside the circle only, so a growing circle uncovers the picture.
void KRCircleWipeLayer::addOverlay()
{
    stencilNode = eng::DrawNode::create(kLineWidth);
    stencilNode->addChild(circleOf(circleRadius, kFirstSegments));
    clipNode = eng::ClippingNode::create(stencilNode);
    clipNode->setName(kOverlayName);
    clipNode->setPosition(TownLayout::within(this, 0.5f, 0.5f));
    BaseSprite* dark = createSprite(kOverlayImage, TAG_OVERLAY_IMAGE, { 0, 0 }, clipNode, kOverlayImageZ);
    TownLayout::fitWidth(dark, overlayWidth(), kOverlayImage);
    addChild(clipNode, overlayZ());
    clipNode->setInverted(true);
    schedule([this](float dt) { update(dt); }, kTickSeconds, kTickKey);
}

void KRCircleWipeLayer::update(float)
{
    stepOpening();
    stepClosing();
}

// The limit is tested before the step, so the last circle drawn lies just past the diagonal: with
// a diagonal of 1000 the radius reaches 1001, and the next tick stops the timer.
void KRCircleWipeLayer::stepOpening()
{
    if (circleState != CIRCLE_OPENING)
        return;
    if (circleRadius > maxCircleRadius) {
        unschedule(kTickKey);
        return;
    }
    circleRadius += kStep;
    redraw();
}

void KRCircleWipeLayer::stepClosing()
{
    if (circleState != CIRCLE_CLOSING)
        return;
    if (closingGoesOn(circleRadius)) {
        circleRadius -= kStep;
        redraw();
        return;
    }
    // The timer stops before wipeClosed runs. In the other order, an opening restarted from within
    // wipeClosed would lose its tick, as both wipes share one key.
    unschedule(kTickKey);
    wipeClosed();
}

void KRCircleWipeLayer::redraw()
{
    stencilNode->removeChildByName(kCircleName);
    stencilNode->addChild(circleOf(circleRadius, kRedrawSegments));
    clipNode->setStencil(stencilNode);
}

eng::Button* KRCircleWipeLayer::addSkip(eng::Node* parent, int tag, eng::Vec2 bottomRight, float height)
{
    eng::Button* skip = createButton(kSkipImage, tag, bottomRight, parent,
        [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonCallback(sender, type); }, 1.0f);
    skip->setAnchorPoint(kBottomRight);
    TownLayout::fitHeight(skip, height, kSkipImage);
    skip->setLocalZOrder(kSkipZ);
    skipButton = skip;
    skipButtonTag = tag;
    return skip;
}

void KRCircleWipeLayer::buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type)
{
    const std::optional<int> tag = releasedButtonTag(sender, type);
    if (!tag || *tag != skipButtonTag || !skipButton)
        return;
    // Disabled at once, so a second release cannot lay another closing overlay over this one.
    skipButton->setEnabled(false);
    circleClose();
}

void KRCircleWipeLayer::stayAfterClosing()
{
    eng::log("The cut-scene stays: the next scene could not be made");
    if (skipButton)
        skipButton->setEnabled(true);
    // The closed overlays would cover the new opening.
    while (eng::Node* overlay = getChildByName(kOverlayName))
        removeChild(overlay);
    // This comes after the removal because the new overlay carries the same name and would be
    // removed too.
    circleOpen();
}
