/*
 * Checks a slider's answer to touches and a loading bar's answer to a percent. The slider turns
 * the finger's x into a whole percent along its track and calls its listener only when that number
 * changes; the fixture sorts these events into percents and ball presses. The loading bar takes no
 * touches here and keeps its percent as a fraction, which it turns into the filled part of its
 * image.
 */
#include "UiFixture.h"

#include "engine/ui/LoadingBar.h"
#include "engine/ui/Slider.h"

using namespace eng;
using Event = Slider::EventType;

namespace {

class SliderTest : public uitest::UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        assets.writePng("Empty_Space.png", 200, 20);
        assets.writePng("Slide_Bolt.png", 30, 30);
        assets.writePng("Filling.png", 200, 20);
        slider = Slider::create("Empty_Space.png", "Slide_Bolt.png");
        slider->loadSlidBallTexturePressed("Slide_Bolt.png");
        slider->loadProgressBarTexture("Filling.png");
        slider->setPosition({ 300, 300 }); // the track spans x 200..400
        slider->addEventListener([this](Ref* sender, Event type) {
            EXPECT_EQ(sender, slider);
            // The percent is read inside the listener, so the list also shows that the slider has
            // its new value before it reports it.
            if (type == Event::ON_PERCENTAGE_CHANGED)
                changes.push_back(slider->getPercent());
            else
                others.push_back(type);
        });
        scene->addChild(slider);
    }
    Slider* slider { nullptr };
    std::vector<int> changes;
    std::vector<Event> others;
};

TEST_F(SliderTest, DragReportsWholeNumberPercentsAsTheyChange)
{
    EXPECT_EQ(slider->getMaxPercent(), 100);
    // The percent is (x - 200) / 200 of the track: 274.9 gives 37.45, which still rounds to 37.
    // Points beyond either end are clamped to 100 and 0, and the release at 300.6 counts as a last
    // move, to 50.
    touchDown({ 274.3f, 300 }); // 37.15 %
    touchMove({ 274.9f, 300 }); // still 37 after rounding: no event
    touchMove({ 500, 300 }); // past the end
    touchMove({ 100, 300 });
    touchUp({ 300.6f, 300 });
    EXPECT_EQ(changes, (std::vector<int> { 37, 100, 0, 50 }));
    EXPECT_EQ(others, (std::vector<Event> { Event::ON_SLIDEBALL_DOWN, Event::ON_SLIDEBALL_UP }));
    // Half of the 200-wide track, at half its height of 20.
    EXPECT_EQ(slider->getBallPosition(), Vec2(100, 10));

    // Set by the program: clamped, no event.
    slider->setPercent(142);
    EXPECT_EQ(slider->getPercent(), 100);
    EXPECT_EQ(changes.size(), 4u);

    // Switched off: another progress image, and touches are ignored.
    slider->setTouchEnabled(false);
    assets.writePng("FillingDisable.png", 200, 20);
    slider->loadProgressBarTexture("FillingDisable.png");
    EXPECT_EQ(slider->getProgressBarTexture()->getFileName(), "FillingDisable.png");
    // This would mean 25 percent on an enabled slider; the value must stay at 100.
    touchDown({ 250, 300 });
    touchUp({ 250, 300 });
    EXPECT_EQ(slider->getPercent(), 100);
}

TEST_F(SliderTest, LoadingBarFillsFromEitherSideAndKeepsItsPercentExactly)
{
    assets.writePng("health_bar.png", 120, 10);
    LoadingBar* bar = LoadingBar::create("health_bar.png", 42.9f);
    EXPECT_EQ(bar->getContentSize(), Size(120, 10));
    // Compared exactly, as the bar must not round to whole numbers the way the slider does.
    EXPECT_EQ(bar->getPercent(), 42.9f);
    struct Case {
        LoadingBar::Direction direction;
        float percent;
        Rect filled;
    };
    // A quarter of 120 is 30, so filling from the right starts at 90. Percents above 100 or below
    // 0 give a full or an empty rectangle.
    const Case cases[] = {
        { LoadingBar::Direction::LEFT, 25, { 0, 0, 30, 10 } },
        { LoadingBar::Direction::RIGHT, 25, { 90, 0, 30, 10 } },
        { LoadingBar::Direction::LEFT, 130, { 0, 0, 120, 10 } },
        { LoadingBar::Direction::LEFT, -5, { 0, 0, 0, 10 } },
    };
    for (const Case& c : cases) {
        bar->setDirection(c.direction);
        bar->setPercent(c.percent);
        EXPECT_EQ(bar->getFilledRect(), c.filled) << c.percent;
    }
    // The right-filling bar shows the image's right-hand part.
    bar->setDirection(LoadingBar::Direction::RIGHT);
    bar->setPercent(25);
    uitest::CapturingRenderer renderer;
    bar->visit(renderer);
    ASSERT_EQ(renderer.batches.size(), 1u);
    // The filled part starts at 90 of 120, which is 0.75 of the image; stretching the whole image
    // into it would give 0.
    EXPECT_FLOAT_EQ(renderer.batches[0].vertices[0].texCoord.x, 0.75f);
}

} // namespace
