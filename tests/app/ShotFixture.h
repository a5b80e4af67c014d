#pragma once

#include "ProgramFixture.h"

#include "game/core/BaseLayer.h"
#include "game/core/BaseScene.h"
#include "game/core/ResourceSetup.h"

#include "app/NodeInfo.h"

#include "engine/scene/Director.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace apptest {

// The headless program at the design's frame size, for pictures of screens with
// no game art. Set KORVEL_KEEP_SCREENSHOTS to a folder to keep the pictures.
class ShotFixture : public ProgramFixture {
protected:
    ShotFixture()
    {
        frameWidth = 1136;
        frameHeight = 640;
    }

    void runSeconds(double seconds)
    {
        for (double t = 0; t < seconds; t += program->getFrameSeconds())
            program->runFrame();
    }

    // Writes the last frame as `file` in the test's folder, and keeps a copy
    // when asked.
    void saveShot(const std::string& file)
    {
        std::string error;
        const std::string shot = folder.file(file);
        ASSERT_TRUE(program->saveScreenshot(shot, error)) << error;
        EXPECT_GT(std::filesystem::file_size(shot), 0u);
        if (const char* keep = std::getenv("KORVEL_KEEP_SCREENSHOTS"))
            std::filesystem::copy_file(shot, std::filesystem::path(keep) / file,
                                       std::filesystem::copy_options::overwrite_existing);
    }

    // What the picture must show, read off the tree it was drawn from.

    // Every text a person sees under the node, depth first.
    static std::vector<std::string> shownTexts(const eng::Node& root)
    {
        std::vector<std::string> texts;
        collectShown(root, [&texts](const eng::Node& node) {
            if (std::optional<std::string> text = korvel::NodeInfo::text(node); text && !text->empty())
                texts.push_back(*text);
        });
        return texts;
    }
    static void expectShows(const eng::Node& root, std::initializer_list<const char*> texts)
    {
        const std::vector<std::string> shown = shownTexts(root);
        for (const char* text : texts)
            EXPECT_NE(std::find(shown.begin(), shown.end(), text), shown.end())
                << "\"" << text << "\" is not shown; shown: " << testing::PrintToString(shown);
    }
    // The node's rectangle lies inside the window (a pixel of rounding allowed).
    static void expectInsideWindow(const eng::Node& node, const std::string& what)
    {
        const eng::Rect rect = korvel::NodeInfo::worldRect(node);
        const eng::Size win = eng::Director::getInstance().getWinSize();
        EXPECT_GE(rect.getMinX(), -1) << what;
        EXPECT_GE(rect.getMinY(), -1) << what;
        EXPECT_LE(rect.getMaxX(), win.width + 1) << what;
        EXPECT_LE(rect.getMaxY(), win.height + 1) << what;
    }
    // The shown buttons under the node, each inside the window and no two on top of
    // each other; returns how many there are. A button that covers the whole window
    // is the touch blocker behind a popup, not a button a person sees.
    static std::size_t expectButtonsApart(const eng::Node& root)
    {
        const eng::Size win = eng::Director::getInstance().getWinSize();
        std::vector<const eng::Node*> buttons;
        collectShown(root, [&buttons, win](const eng::Node& node) {
            const eng::Rect rect = korvel::NodeInfo::worldRect(node);
            const bool blocker = rect.size.width >= win.width && rect.size.height >= win.height;
            if (dynamic_cast<const eng::Button*>(&node) && !blocker)
                buttons.push_back(&node);
        });
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const std::string what = "button " + std::to_string(buttons[i]->getTag());
            expectInsideWindow(*buttons[i], what);
            const eng::Rect rect = korvel::NodeInfo::worldRect(*buttons[i]);
            for (std::size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_FALSE(rect.intersectsRect(korvel::NodeInfo::worldRect(*buttons[j])))
                    << what << " overlaps button " << buttons[j]->getTag();
        }
        return buttons.size();
    }

    // Starts the program on a plain screen over the town's backdrop, the layer
    // the popups under test are added to.
    BaseLayer* startPlainScreen()
    {
        BaseLayer* screen = nullptr;
        start(launching([&screen] {
            ResourceSetup::apply(*eng::Director::getInstance().getOpenGLView());
            BaseScene* scene = BaseScene::create();
            screen = BaseLayer::create();
            scene->addChild(screen);
            screen->setBackgroundSprite("town_bg.png");
            eng::Director::getInstance().runWithScene(scene);
            return true;
        }));
        runSeconds(0.1);
        return screen;
    }

private:
    template <class Visit>
    static void collectShown(const eng::Node& node, const Visit& visit)
    {
        if (!node.isVisible())
            return;
        visit(node);
        for (const eng::Node* child : node.getChildren())
            collectShown(*child, visit);
    }
};

} // namespace apptest
