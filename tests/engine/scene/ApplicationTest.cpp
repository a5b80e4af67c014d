/*
 * Checks which eng::Application getInstance returns while two objects overlap in lifetime, and
 * that launch makes the context attributes available.
 */
#include "engine/scene/Application.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct TestApplication : eng::Application {
    // The test never calls this itself; the values it compares later arrive through launch.
    void initGLContextAttrs() override { setGLContextAttrs({ 8, 8, 8, 8, 24, 8, 0 }); }
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { }
    void applicationWillEnterForeground() override { }
};

TEST(ApplicationTest, NewestIsCurrentAndAnOlderOneLeavesItWhenDeleted)
{
    auto first = std::make_unique<TestApplication>();
    EXPECT_EQ(eng::Application::getInstance(), first.get());
    auto second = std::make_unique<TestApplication>(); // made before the old one goes
    // Deleting the older object must not clear the pointer to the newer one.
    first.reset();
    EXPECT_EQ(eng::Application::getInstance(), second.get());
    EXPECT_TRUE(second->launch());
    EXPECT_EQ(eng::Application::getGLContextAttrs(), (eng::GLContextAttrs { 8, 8, 8, 8, 24, 8, 0 }));
    second.reset();
    EXPECT_EQ(eng::Application::getInstance(), nullptr);
}

} // namespace
