/*
 * Checks how image files, or their absence, become textures. A texture comes from a decoded file,
 * from raw RGBA bytes, or as a placeholder that has a size but no pixels; the size registry,
 * filled by hand or from a manifest, supplies that size. The texture cache gives the same texture
 * for repeated requests, so the tests register sizes before they first ask for a name.
 */
#include "engine/assets/FileUtils.h"
#include "engine/assets/Image.h"
#include "engine/assets/ImageSizeRegistry.h"
#include "engine/assets/Texture.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/base/ReleasePool.h"
#include "tests/support/AssetFolder.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using eng::Size;
using eng::TextureCache;

class TextureTest : public ::testing::Test {
protected:
    void TearDown() override { eng::ReleasePool::instance().drain(); }
    test::AssetFolder folder;
};

TEST_F(TextureTest, PngGivesItsRealSizeAndPixels)
{
    folder.writePng("images/Play_Btn.png", 37, 21, { 10, 20, 30, 200 });
    eng::FileUtils::getInstance().setSearchPaths({ "images" });

    eng::Texture* texture = TextureCache::getInstance().addImage("Play_Btn.png");
    EXPECT_FALSE(texture->isPlaceholder());
    EXPECT_EQ(texture->getContentSize(), Size(37, 21));
    EXPECT_EQ(texture->getFileName(), "Play_Btn.png");
    ASSERT_EQ(texture->getPixels().size(), 37u * 21u * 4u);
    // The last pixel shows that decoding filled the buffer to its end.
    const std::vector<std::uint8_t> lastPixel(texture->getPixels().end() - 4, texture->getPixels().end());
    EXPECT_EQ(lastPixel, (std::vector<std::uint8_t> { 10, 20, 30, 200 }));
    // Another name for the same file shares the texture.
    EXPECT_EQ(TextureCache::getInstance().addImage("images/Play_Btn.png"), texture);
    EXPECT_EQ(TextureCache::getInstance().getTextureForKey("Play_Btn.png"), texture);
}

TEST_F(TextureTest, JpegDecodesToo)
{
    folder.writeJpeg("photo.jpg", 40, 30, { 200, 0, 0, 255 });
    eng::Texture* texture = TextureCache::getInstance().addImage("photo.jpg");
    EXPECT_FALSE(texture->isPlaceholder());
    EXPECT_EQ(texture->getContentSize(), Size(40, 30));
    // JPEG is lossy, so red may be off by up to 12; the format stores no alpha, so that is exactly
    // 255.
    EXPECT_NEAR(texture->getPixels()[0], 200, 12);
    EXPECT_EQ(texture->getPixels()[3], 255);
}

TEST_F(TextureTest, MissingOrBrokenImagesGetPlaceholdersOfTheRegisteredOrDefaultSize)
{
    folder.writeText("broken.png", "not an image");
    eng::ImageSizeRegistry::getInstance().registerSize("Shop_Bg.png", { 889, 500 });
    eng::ImageSizeRegistry::getInstance().registerSize("broken.png", { 12, 8 });
    struct Case {
        const char* name;
        Size expected;
    };
    // The second name finds the size registered for its last path part. broken.png exists but does
    // not decode, and it is handled like a missing file; Unknown.png has no registered size and
    // takes the default.
    const Case cases[] = {
        { "Shop_Bg.png", { 889, 500 } },
        { "common/Shop/Shop_Bg.png", { 889, 500 } },
        { "broken.png", { 12, 8 } },
        { "Unknown.png", eng::ImageSizeRegistry::kDefaultSize },
    };
    eng::LogCapture log;
    for (const Case& c : cases) {
        eng::Texture* texture = TextureCache::getInstance().addImage(c.name);
        EXPECT_TRUE(texture->isPlaceholder()) << c.name;
        EXPECT_TRUE(texture->getPixels().empty()) << c.name;
        EXPECT_EQ(texture->getContentSize(), c.expected) << c.name;
        EXPECT_EQ(texture->getFileName(), c.name);
        EXPECT_EQ(TextureCache::getInstance().addImage(c.name), texture) << c.name;
        EXPECT_EQ(log.count(c.name), 1u) << c.name;
    }
}

TEST_F(TextureTest, SizeManifestSkipsCommentsAndBadLines)
{
    // The comment and the blank line are skipped in silence. bad.png lacks a height and neg.png
    // has a negative width, which makes the two logged lines. The other two entries load: leading
    // spaces, a tab and the fraction 32.5 are accepted.
    folder.writeText("sizes.txt", "# name width height\n\nHUD_Bar.png 420 64\nbad.png 10\nneg.png -3 4\n  Coin.png\t32 32.5\n");
    eng::LogCapture log;
    EXPECT_EQ(eng::ImageSizeRegistry::getInstance().loadManifest("sizes.txt"), 2);
    EXPECT_EQ(eng::ImageSizeRegistry::getInstance().getSize("HUD_Bar.png"), std::optional<Size>(Size(420, 64)));
    EXPECT_EQ(eng::ImageSizeRegistry::getInstance().getSize("Coin.png"), std::optional<Size>(Size(32, 32.5f)));
    EXPECT_FALSE(eng::ImageSizeRegistry::getInstance().getSize("bad.png"));
    EXPECT_FALSE(eng::ImageSizeRegistry::getInstance().getSize("neg.png"));
    EXPECT_EQ(log.count("bad size manifest line"), 2u);
    EXPECT_EQ(eng::ImageSizeRegistry::getInstance().loadManifest("absent.txt"), 0);
}

TEST_F(TextureTest, RawRgbaMustMatchItsSize)
{
    // Four bytes per pixel: 2 * 3 * 4 = 24 fits, 23 does not, and a zero width is refused even
    // with no bytes given.
    EXPECT_NE(eng::Texture::createWithRGBA(2, 3, std::vector<std::uint8_t>(24), "text"), nullptr);
    EXPECT_EQ(eng::Texture::createWithRGBA(2, 3, std::vector<std::uint8_t>(23)), nullptr);
    EXPECT_EQ(eng::Texture::createWithRGBA(0, 3, {}), nullptr);
}

TEST_F(TextureTest, RendererHandleIsReleasedOnReplaceAndDestruction)
{
    std::vector<int> released;
    int first = 1;
    int second = 2;
    const auto release = [&](void* handle) { released.push_back(*static_cast<int*>(handle)); };
    {
        eng::RefPtr<eng::Texture> texture = eng::Texture::createPlaceholder("x.png", { 4, 4 });
        texture->setRendererHandle(&first, release);
        texture->setRendererHandle(&second, release);
        EXPECT_EQ(released, std::vector<int> { 1 });
        EXPECT_EQ(texture->getRendererHandle(), &second);
        // Draining inside the block drops any reference the pool holds, so the RefPtr has the last
        // one and the texture dies at the closing brace, where the second handle is released.
        eng::ReleasePool::instance().drain();
    }
    EXPECT_EQ(released, (std::vector<int> { 1, 2 }));
}

} // namespace
