#pragma once

#include "game/core/BaseLayer.h"

#include "engine/scene/Widget.h"

namespace eng {
class ClippingNode;
class Button;
class DrawNode;
} // namespace eng

enum CircleState {
    CIRCLE_CLOSING = 0,
    CIRCLE_OPENING = 1,
};

// The cut-scenes' circle wipe: a dark overlay, clipped by an inverted circle
// about the layer's centre, that opens to reveal the picture and closes over it
// before the scene changes. The circle moves 7 units a tick, a tick every 0.005 s
// (several a frame, the scheduler catching up). Opening stops once the radius has
// passed the window's full diagonal; closing starts from that diagonal on a new
// overlay laid over the first one, and when it is done the scene moves on.
class KRCircleWipeLayer : public BaseLayer {
public:
    static constexpr float kStep = 7;
    static constexpr float kTickSeconds = 0.005f;
    static constexpr const char* kCircleName = "Circle";
    static constexpr const char* kOverlayName = "circleWipe";
    static constexpr const char* kOverlayImage = "blackClipper.png";
    static constexpr int TAG_OVERLAY_IMAGE = 80;

    void circleOpen();
    void circleClose();
    // One step of the wipe.
    void update(float dt) override;
    // Skip's touch callback: its first release starts the closing wipe.
    void buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type);

    float circleRadius { 0 };
    // The window's full diagonal.
    float maxCircleRadius { 0 };
    int circleState { CIRCLE_OPENING };
    eng::DrawNode* stencilNode { nullptr };
    eng::ClippingNode* clipNode { nullptr };

protected:
    KRCircleWipeLayer() = default;

    // Takes the window's diagonal; call first when building.
    void measureDiagonal();
    // What the two cut-scenes do differently.
    virtual float overlayWidth() const = 0;
    virtual int overlayZ() const = 0;
    // Whether the closing circle goes on shrinking at this radius.
    virtual bool closingGoesOn(float radius) const = 0;
    // The closing wipe has covered the picture.
    virtual void wipeClosed() = 0;

    // Adds Skip: made at scale 1 with its bottom-right corner at the point, then
    // sized to the height, at local z 20.
    eng::Button* addSkip(eng::Node* parent, int tag, eng::Vec2 bottomRight, float height);
    // The next scene could not be made: the picture opens again and Skip works
    // again, so the player is never left before a closed wipe.
    void stayAfterClosing();

private:
    void addOverlay();
    void redraw();
    void stepOpening();
    void stepClosing();

    eng::Widget* skipButton { nullptr };
    int skipButtonTag { 0 };
};
