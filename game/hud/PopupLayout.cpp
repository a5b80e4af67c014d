/*
 * Turns fractions into points and scales from a node's unscaled content size, and puts up the
 * shared message box.
 */
#include "game/hud/PopupLayout.h"

#include "game/core/KRActivityIndicator.h"
#include "game/core/KRPopUp.h"
#include "game/core/LayoutScale.h"

#include "engine/scene/Node.h"

// For a node of 400 by 200, the fractions 0.5 and 0.25 give the point (200, 50), in the node's own
// coordinates.
eng::Vec2 PopupLayout::within(const eng::Node* node, float x, float y)
{
    const eng::Size size = node->getContentSize();
    return { x * size.width, y * size.height };
}

// Replaces any earlier scale instead of multiplying it, so fitting twice to the same length
// changes nothing.
void PopupLayout::fitWidth(eng::Node* node, float length, const std::string& asset)
{
    node->setScale(LayoutScale::fit(length, node->getContentSize().width, asset));
}

void PopupLayout::fitHeight(eng::Node* node, float length, const std::string& asset)
{
    node->setScale(LayoutScale::fit(length, node->getContentSize().height, asset));
}

// Scales of the node's parents are not included.
eng::Size PopupLayout::scaledSize(const eng::Node* node)
{
    const eng::Size size = node->getContentSize();
    return { size.width * node->getScaleX(), size.height * node->getScaleY() };
}

KRPopUp* PopupLayout::showMessage(eng::Node* host, KRPopUpDelegate* delegate, const std::string& text)
{
    KRPopUp* popup = KRPopUp::showPopUpWith("Message", text, false, POPUP_MESSAGE, "Ok", "");
    popup->setPopUpDelegate(delegate);
    host->addChild(popup, Z_POPUP);
    return popup;
}

KRPopUp* PopupLayout::showFailure(eng::Node* host, KRPopUpDelegate* delegate, const std::string& text)
{
    KRActivityIndicator::stopAnimating(host);
    return showMessage(host, delegate, text);
}
