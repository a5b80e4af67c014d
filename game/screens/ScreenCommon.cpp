/*
 * Gives screens their shared layout arithmetic, the corner close button, a message popup and the
 * release of the server delegate. It keeps no state: each function works on the nodes and
 * delegates passed in, and sizes are taken from unscaled content sizes.
 */
#include "game/screens/ScreenCommon.h"

#include "game/server/KRServerListener.h"

#include "game/core/BaseLayer.h"
#include "game/core/KRPopUp.h"
#include "game/core/LayoutScale.h"
#include "game/core/SharedArt.h"

#include "engine/ui/Button.h"

namespace {

constexpr const char* kCloseImage = SharedArt::kCrossImage;
constexpr float kCloseWidth = 0.13f;
constexpr float kCloseInset = 0.2f;

} // namespace

// A node of 200 by 100 with the shares 0.5 and 0.25 gives (100, 25). The node's own scale plays no
// part, which is right for placing its children.
eng::Vec2 ScreenCommon::at(const eng::Node* node, float x, float y)
{
    const eng::Size size = node->getContentSize();
    return { x * size.width, y * size.height };
}

float ScreenCommon::widthScale(const eng::Node* node, float share, float length, const std::string& asset)
{
    return LayoutScale::fit(share * length, node->getContentSize().width, asset);
}

float ScreenCommon::heightScale(const eng::Node* node, float share, float length, const std::string& asset)
{
    return LayoutScale::fit(share * length, node->getContentSize().height, asset);
}

void ScreenCommon::fitWidth(eng::Node* node, float length, const std::string& asset)
{
    node->setScale(widthScale(node, 1.0f, length, asset));
}

void ScreenCommon::fitHeight(eng::Node* node, float length, const std::string& asset)
{
    node->setScale(heightScale(node, 1.0f, length, asset));
}

eng::Button* ScreenCommon::addCornerClose(eng::Node* panel, int tag, TouchCallback callback)
{
    eng::Button* close = BaseLayer::createButton(kCloseImage, tag, {}, panel, std::move(callback), 1.0f);
    // The cross is created first and placed afterwards, as its size is needed. On a panel 800
    // wide, a cross of 100 lands at x = 780.
    const eng::Size panelSize = panel->getContentSize();
    const eng::Size own = close->getContentSize();
    close->setPosition(panelSize.width - kCloseInset * own.width, panelSize.height - kCloseInset * own.height);
    close->setScale(widthScale(close, kCloseWidth, panelSize.width, kCloseImage));
    return close;
}

void ScreenCommon::showMessage(eng::Node* screen, KRPopUpDelegate* delegate, const std::string& text)
{
    KRPopUp* popup = KRPopUp::showPopUpWith("Message", text, false, POPUP_MESSAGE, "Ok", "");
    popup->setPopUpDelegate(delegate);
    screen->addChild(popup, Z_POPUP);
}

void ScreenCommon::releaseServer(KRServerDelegate* screen)
{
    KRServerListener* listener = KRServerListener::getInstance();
    // The next screen may register before this one leaves; clearing without the test would cut it
    // off from its replies.
    if (listener->getKRServerDelegate() == screen)
        listener->setKRServerDelegate(nullptr);
}
