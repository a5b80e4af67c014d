/*
 * Tests buttons by sending touches at scene positions and comparing the phases their listeners
 * report. The listeners of a test write to one shared log, so the order between overlapping
 * buttons shows as well. Other tests look at the texture shown, the title's size and place, and
 * the vertices drawn, to check that looks and hit area change only when they should.
 */
#include "UiFixture.h"

#include "engine/assets/FontCache.h"
#include "engine/ui/Button.h"

#include <string>

using namespace eng;
using Type = Widget::TouchEventType;

namespace {

// Indexed by the enum's number, so the names must stay in the order of its values, starting at 0.
const char* nameOf(Type type)
{
    static const char* const names[] = { "began", "moved", "ended", "canceled" };
    return names[static_cast<int>(type)];
}

using Log = std::vector<std::string>;

class ButtonTest : public uitest::UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        assets.writePng("Play_Btn.png", 100, 40);
        assets.writePng("Play_Btn_On.png", 100, 40);
        assets.writePng("Play_Btn_Off.png", 100, 40);
    }
    // A 100 x 40 button centred on `centre`.
    Button* addButton(const std::string& name, Vec2 centre, Node* parent = nullptr)
    {
        Button* button = Button::create("Play_Btn.png");
        button->setPosition(centre);
        // The button is captured by value as a plain pointer, so the listener can check that the
        // sender is the very button touched.
        button->addTouchEventListener([this, name, button](Ref* sender, Type type) {
            EXPECT_EQ(sender, button);
            log.push_back(name + " " + nameOf(type));
        });
        (parent ? parent : scene)->addChild(button);
        return button;
    }
    Log log;
};

TEST_F(ButtonTest, TouchPhasesFollowWhereTheTouchEnds)
{
    addButton("play", { 200, 200 });
    struct Case {
        const char* what;
        Vec2 down, up;
        Log expected;
    };
    // The button covers x 150 to 250 and y 180 to 220. So (150, 180) is its very corner and still
    // counts, while a press at (260, 200) misses, and sliding in or lifting inside afterwards does
    // not start a touch.
    const Case cases[] = {
        { "tap inside", { 200, 200 }, { 240, 215 }, { "play began", "play ended" } },
        { "edge counts", { 150, 180 }, { 150, 180 }, { "play began", "play ended" } },
        { "released outside", { 200, 200 }, { 400, 200 }, { "play began", "play moved", "play canceled" } },
        { "pressed outside", { 260, 200 }, { 200, 200 }, {} },
    };
    for (const Case& c : cases) {
        log.clear();
        touchDown(c.down);
        // Only the row that ends at x 400 is moved before the release, which is why it alone
        // expects "moved".
        if (c.up.x > 300)
            touchMove(c.up);
        touchUp(c.up);
        EXPECT_EQ(log, c.expected) << c.what;
    }
}

TEST_F(ButtonTest, TheTopButtonSwallowsUnlessToldNot)
{
    addButton("below", { 200, 200 });
    // Covers x 160 to 260, so a tap at 205 lies on both buttons. The one added last is on top and
    // is asked first.
    Button* above = addButton("above", { 210, 200 });
    tap({ 205, 200 });
    EXPECT_EQ(log, (Log { "above began", "above ended" }));

    log.clear();
    above->setSwallowTouches(false);
    tap({ 205, 200 });
    // Each phase goes to both buttons before the next phase begins, top one first.
    EXPECT_EQ(log, (Log { "above began", "below began", "above ended", "below ended" }));
}

TEST_F(ButtonTest, DisabledOrHiddenButtonsGetNothingAndShowTheirDisabledLook)
{
    Button* button = addButton("play", { 200, 200 });
    button->loadTextures("Play_Btn.png", "Play_Btn_On.png", "Play_Btn_Off.png");
    // Kept for the end of the test, where a button with no disabled image must show this same
    // texture.
    Texture* normal = button->getNormalTexture();

    touchDown({ 200, 200 });
    EXPECT_EQ(button->getDisplayedTexture(), button->getPressedTexture());
    button->setEnabled(false); // while pressed: cancelled and nothing more
    touchMove({ 201, 200 });
    touchUp({ 201, 200 });
    EXPECT_EQ(log, (Log { "play began", "play canceled" }));
    EXPECT_EQ(button->getDisplayedTexture(), button->getDisabledTexture());

    log.clear();
    tap({ 200, 200 });
    button->setEnabled(true);
    button->setVisible(false);
    tap({ 200, 200 });
    EXPECT_TRUE(log.empty());

    // Without a disabled image a disabled button keeps its normal look.
    button->loadTextures("Play_Btn.png");
    button->setEnabled(false);
    EXPECT_EQ(button->getDisplayedTexture(), normal);
    button->setEnabled(true);
    // This changes only the look: the button is enabled again here, yet with no disabled image it
    // still falls back to the normal one.
    button->setBright(false);
    EXPECT_EQ(button->getDisplayedTexture(), normal);
}

TEST_F(ButtonTest, HitAreaOfTitleOnlyAndSizedButtons)
{
    // The title is measured with an installed font; without one its size would mean nothing.
    if (FontCache::fallbackFontPath(false).empty())
        GTEST_SKIP() << "no fallback font installed";
    Button* titled = Button::create();
    titled->setTitleText("I Agree");
    titled->setTitleFontSize(30);
    titled->setPosition({ 400, 300 });
    titled->addTouchEventListener([this](Ref*, Type type) { log.push_back(std::string("title ") + nameOf(type)); });
    scene->addChild(titled);

    // Read from the label because the fallback font, and so the width, can differ between
    // machines. A button without an image takes its title's size.
    const Size title = titled->getTitleLabel()->getContentSize();
    EXPECT_EQ(titled->getContentSize(), title);
    EXPECT_EQ(titled->getTitleLabel()->getPosition(), Vec2(title.width / 2, title.height / 2));
    // 5 to the right of the title's edge misses, and 2 inside it hits.
    tap({ 400 + title.width / 2 + 5, 300 });
    EXPECT_TRUE(log.empty());
    tap({ 400 + title.width / 2 - 2, 300 });
    EXPECT_EQ(log, (Log { "title began", "title ended" }));

    log.clear();
    titled->setContentSize({ 500, 500 });
    titled->setTitleText("I Agree to all"); // a set size stays
    EXPECT_EQ(titled->getContentSize(), Size(500, 500));
    // 500 x 500 around (400, 300) reaches to x 650 and y 550, so this point near the corner is far
    // from the title but inside the set size.
    tap({ 640, 540 });
    EXPECT_EQ(log, (Log { "title began", "title ended" }));
    EXPECT_EQ(titled->getTitleLabel()->getPosition(), Vec2(250, 250));

    // A title moved by the caller stays put; a ".fnt" name makes a bitmap-font title.
    Button* cell = Button::create("Play_Btn.png");
    cell->setTitleFontName("arial.fnt");
    cell->setTitleFontSize(80);
    // The centre would be (50, 20), so staying at 45 shows that the new text did not centre the
    // title again.
    cell->getTitleLabel()->setPosition(45, 20);
    cell->setTitleText("Buy");
    EXPECT_EQ(cell->getTitleLabel()->getPosition(), Vec2(45, 20));
    EXPECT_EQ(cell->getTitleLabel()->getKind(), Label::Kind::Bitmap);
    EXPECT_EQ(cell->getTitleLabel()->getBMFontSize(), 80);
    EXPECT_EQ(cell->getTitleFontSize(), 80);
    EXPECT_EQ(cell->getContentSize(), Size(100, 40));
}

TEST_F(ButtonTest, ZoomOnPressIsOffByDefaultAndNeverMovesTheHitArea)
{
    Button* button = addButton("play", { 200, 200 });
    EXPECT_FALSE(button->isPressedActionEnabled());
    uitest::CapturingRenderer renderer;
    // Measures the zoom from the first two vertices of the first batch, because getScale stays 1
    // and would not show it.
    const auto widthDrawn = [&] {
        renderer.beginFrame({});
        scene->visit(renderer);
        const auto& v = renderer.batches.at(0).vertices;
        return v[1].position.x - v[0].position.x;
    };
    touchDown({ 200, 200 });
    EXPECT_FLOAT_EQ(widthDrawn(), 100);
    touchUp({ 200, 200 });

    button->setPressedActionEnabled(true);
    touchDown({ 200, 200 });
    // A pressed button is drawn one tenth larger, 100 becoming 110.
    EXPECT_FLOAT_EQ(widthDrawn(), 110);
    EXPECT_EQ(button->getScale(), 1);
    // The zoomed drawing spans x 145 to 255 and the normal size 150 to 250, so 148 lies between
    // them. It counts as outside: the zoom ends and the release cancels.
    touchMove({ 148, 200 }); // outside the normal size, inside the zoomed drawing
    EXPECT_FLOAT_EQ(widthDrawn(), 100);
    touchUp({ 148, 200 });
    EXPECT_EQ(log.back(), "play canceled");
}

} // namespace
