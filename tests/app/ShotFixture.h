#pragma once

#include "ProgramFixture.h"

#include "game/core/BaseLayer.h"
#include "game/core/BaseScene.h"
#include "game/core/ResourceSetup.h"

#include "engine/scene/Director.h"

#include <cstdlib>
#include <filesystem>
#include <string>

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
};

} // namespace apptest
