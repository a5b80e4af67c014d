#pragma once

#include "tests/game/core/ScreenFixture.h"

#include "game/core/BaseLayer.h"
#include "game/core/MineDataManager.h"

#include "engine/scene/GLView.h"
#include "engine/services/BuildSettings.h"
#include "engine/services/RecordingUrlOpener.h"
#include "engine/services/Services.h"
#include "engine/ui/ScrollView.h"

#include <functional>
#include <memory>
#include <string>

// An information screen over a running scene of 960 x 640 with art of known
// sizes, a recording URL opener and the build's link settings.
class InfoScreenFixture : public ScreenFixture {
protected:
    static constexpr float kWinWidth = 960;
    static constexpr float kWinHeight = 640;

    InfoScreenFixture()
    {
        eng::GLView* view = eng::GLView::createWithFrameSize("test", { kWinWidth, kWinHeight });
        view->setDesignResolutionSize(kWinWidth, kWinHeight, eng::ResolutionPolicy::EXACT_FIT);
        director().setOpenGLView(view);
        registerSizes({
            { "PlainBg.jpg", { 480, 320 } },
            { "LeaderBoardPopup.png", { 1000, 800 } },
            { "Cross_Button.png", { 100, 100 } },
            { "iconsBlackBg.png", { 600, 100 } },
            { "iconsBlackBgThik.png", { 600, 140 } },
            { "Link_Base.png", { 700, 80 } },
            { "Link_Base_Large.png", { 700, 120 } },
        });
        eng::Services::setUrlOpener(opener);
        eng::Services::setBuildSettings(settings);
        MineDataManager::getInstance()->isPopUpOpen = false;
    }

    // Opens the screen over the scene and lets its entrance finish, so that
    // touches land where the layout says.
    template <typename Screen>
    Screen* open(Screen* screen)
    {
        scene->addChild(screen, 500);
        director().advance(1.0f, kFrame);
        return screen;
    }

    static eng::Node* find(eng::Node* root, int tag)
    {
        for (eng::Node* child : root->getChildren()) {
            if (child->getTag() == tag)
                return child;
            if (eng::Node* found = find(child, tag))
                return found;
        }
        return nullptr;
    }

    // Brings the node into its scroll view's window, if it is in one.
    static void reveal(eng::Node* node)
    {
        for (eng::Node* up = node->getParent(); up; up = up->getParent()) {
            auto* view = dynamic_cast<eng::ScrollView*>(up);
            if (!view)
                continue;
            const float inner = view->getInnerContainerSize().height;
            const float window = view->getContentSize().height;
            const float fromTop = inner - node->getPosition().y;
            view->jumpToPercentVertical(inner > window ? 100 * (fromTop - window / 2) / (inner - window) : 0);
            return;
        }
    }

    void press(eng::Node* button)
    {
        reveal(button);
        tap(centreOf(button));
    }

    std::shared_ptr<eng::RecordingUrlOpener> opener = std::make_shared<eng::RecordingUrlOpener>();
    std::shared_ptr<eng::BuildSettings> settings = std::make_shared<eng::BuildSettings>();
};
