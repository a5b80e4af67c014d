/*
 * Finds the tagged panel through a screen's parent and puts it back on view; a null screen is
 * treated like one without a parent.
 */
#include "game/screens/PausePanel.h"

#include "game/hud/KRPauseScreen.h"

#include "game/core/BaseLayer.h"

#include "engine/scene/Show.h"

eng::Node* PausePanel::of(const eng::Node* screen)
{
    eng::Node* parent = screen ? screen->getParent() : nullptr;
    return parent ? parent->getChildByTag(TAG_PANEL) : nullptr;
}

void PausePanel::show(const eng::Node* screen)
{
    if (eng::Node* panel = of(screen))
        panel->runAction(eng::Show::create());
}

void PausePanel::refreshAndShow(const eng::Node* screen)
{
    if (eng::Node* panel = of(screen)) {
        // Comes before the show action, so the panel does not reappear with an old slider
        // position.
        KRPauseScreen::updateSliders(panel);
        panel->runAction(eng::Show::create());
    }
}
