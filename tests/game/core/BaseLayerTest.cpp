/*
 * Checks the building blocks that game screens share: the static factories for buttons, sprites,
 * labels and edit boxes, the backgrounds of layers and scenes, and the touch blocker and button
 * handling of popups. For the simple factories, expected looks are written as Made records and
 * compared with what describe() reads back from the node. Other tests drive real touches, swap the
 * window or count sounds. Most positions follow from the 960 x 640 window, whose centre is (480,
 * 320), and from image sizes registered before the widget is made.
 */
#include "ScreenFixture.h"

#include "game/core/BaseLayer.h"
#include "game/core/BaseScene.h"
#include "game/core/BaseSprite.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Label.h"
#include "engine/ui/Scale9Sprite.h"

#include <functional>
#include <optional>
#include <string>
#include <tuple>

namespace {

using eng::Color3B;
using eng::Color4B;
using eng::Vec2;

// What a factory made, read back from the node.
struct Made {
    std::string source; // image or font file
    // The defaults describe a node that was given nothing, so a factory that forgets a setting
    // shows up as a difference from the expected record.
    int tag = eng::Node::INVALID_TAG;
    Vec2 position;
    float scale = 1;
    bool parented = false;
    int z = 0;
    Vec2 anchor;
    int outline = 0;
    // Empty for anything that is not a label. That keeps "has no alignment" apart from Left and
    // Top, which a label reports.
    std::optional<eng::TextHAlignment> hAlignment;
    std::optional<eng::TextVAlignment> vAlignment;
    // Tint is the node's own colour and textColour the label's. The two are kept apart because the
    // label factories put the same brown in different places.
    Color3B tint = Color3B::WHITE;
    Color4B textColour = Color4B::WHITE;
};

// Buttons and sprites: no text look, untinted.
Made widget(std::string source, int tag, Vec2 position, float scale, bool parented, int z)
{
    Made made;
    made.source = std::move(source);
    made.tag = tag;
    made.position = position;
    made.scale = scale;
    made.parented = parented;
    made.z = z;
    // Expected anchor for buttons and sprites; label() replaces it, since label factories take the
    // anchor as an argument.
    made.anchor = { 0.5f, 0.5f };
    return made;
}

Made label(std::string font, int tag, Vec2 position, bool parented, Vec2 anchor, int outline, Color3B tint,
    Color4B textColour)
{
    // Scale 1 and z 0 are fixed here: none of the label factories is expected to change them.
    Made made = widget(std::move(font), tag, position, 1, parented, 0);
    made.anchor = anchor;
    made.outline = outline;
    made.hAlignment = eng::TextHAlignment::Left;
    made.vAlignment = eng::TextVAlignment::Top;
    made.tint = tint;
    made.textColour = textColour;
    return made;
}

// Reads the common properties from any node, then those of its concrete type. A node that is
// neither button, sprite nor label keeps an empty source. The checks inside apply to each node
// passed in, so every button is also tested for having no pressed or disabled image.
Made describe(eng::Node* node)
{
    Made made;
    made.tag = node->getTag();
    made.position = node->getPosition();
    made.scale = node->getScale();
    made.parented = node->getParent() != nullptr;
    made.z = node->getLocalZOrder();
    made.anchor = node->getAnchorPoint();
    made.tint = node->getColor();
    if (auto* button = dynamic_cast<eng::Button*>(node)) {
        // A button without an image reports an empty name, which is what the text button's
        // expected record holds.
        made.source = button->getNormalTexture() ? button->getNormalTexture()->getFileName() : "";
        EXPECT_EQ(button->getPressedTexture(), nullptr);
        EXPECT_EQ(button->getDisabledTexture(), nullptr);
    } else if (auto* sprite = dynamic_cast<eng::Sprite*>(node)) {
        made.source = sprite->getTexture() ? sprite->getTexture()->getFileName() : "";
    } else if (auto* label = dynamic_cast<eng::Label*>(node)) {
        made.source = label->getFontFile();
        made.outline = label->getOutlineSize();
        made.hAlignment = label->getHorizontalAlignment();
        made.vAlignment = label->getVerticalAlignment();
        made.textColour = label->getTextColor();
        EXPECT_EQ(label->getDimensions().width, 0) << "no wrapping";
        EXPECT_EQ(label->getMaxLineWidth(), 0) << "no line-width limit";
    }
    return made;
}

class BaseLayerTest : public ScreenFixture {
protected:
    BaseLayerTest()
    {
        // Made in the constructor body, after the base fixture has set up the window and scene
        // that the layer depends on.
        layer = BaseLayer::create();
        scene->addChild(layer);
    }

    BaseLayer* layer = nullptr;
};

TEST_F(BaseLayerTest, EachFactoryMakesItsWidgetAsTheScreensExpect)
{
    const Color3B brown { 90, 9, 0 };
    const Color4B opaqueBrown { 90, 9, 0, 255 };
    const auto noCallback = [](eng::Ref*, eng::Widget::TouchEventType) {};
    struct Case {
        const char* factory;
        // Held as a function so that the widget is made inside the loop, where the trace names the
        // factory if something fails.
        std::function<eng::Node*()> make;
        Made expected;
    };
    // Two things to notice in the table: the three-argument button and the bitmap label take no
    // parent and come back unattached, and brown becomes the text colour of the TTF labels but the
    // tint of the bitmap label, whose text colour stays white.
    const Case cases[] {
        { "createButton, three arguments", [&] { return BaseLayer::createButton("PlainBg.jpg", { 10, 20 }, 6000); },
            widget("PlainBg.jpg", 6000, { 10, 20 }, 1, false, 0) },
        { "createButton, six arguments",
            [&] { return BaseLayer::createButton("Cross_Button.png", 13000, { 30, 40 }, layer, noCallback, 0.5f); },
            widget("Cross_Button.png", 13000, { 30, 40 }, 0.5f, true, 0) },
        { "createButtonWithText",
            [&] { return BaseLayer::createButtonWithText("PRIVACY POLICY", 6611, { 50, 60 }, layer, noCallback, 35); },
            widget("", 6611, { 50, 60 }, 1, true, 0) },
        { "createSprite", [&] { return BaseLayer::createSprite("loader.png", 7, { 70, 80 }, layer, 12); },
            widget("loader.png", 7, { 70, 80 }, 1, true, 12) },
        { "createTTFLabel",
            [&] { return BaseLayer::createTTFLabel("Title", { 1, 2 }, { 0.5f, 0.5f }, layer, brown, "Evogria.ttf", 44, 987); },
            label("Evogria.ttf", 987, { 1, 2 }, true, { 0.5f, 0.5f }, 3, Color3B::WHITE, opaqueBrown) },
        { "createTTFLabelWithoutBoundry",
            [&] {
                // Differs from createTTFLabel in the outline: 0 here, 3 there.
                return BaseLayer::createTTFLabelWithoutBoundry("Msg", { 3, 4 }, { 0, 1 }, layer, brown, "Evogria.ttf", 32, 988);
            },
            label("Evogria.ttf", 988, { 3, 4 }, true, { 0, 1 }, 0, Color3B::WHITE, opaqueBrown) },
        { "createBMFLabel",
            [&] { return BaseLayer::createBMFLabel("Busy", { 5, 6 }, { 0.5f, 0.5f }, brown, "arial.fnt", 50, 1111); },
            label("arial.fnt", 1111, { 5, 6 }, false, { 0.5f, 0.5f }, 0, brown, Color4B::WHITE) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factory);
        eng::Node* node = c.make();
        ASSERT_NE(node, nullptr);
        const Made made = describe(node);
        const Made& want = c.expected;
        EXPECT_EQ(made.source, want.source);
        EXPECT_EQ(made.tag, want.tag);
        EXPECT_EQ(made.position, want.position);
        EXPECT_FLOAT_EQ(made.scale, want.scale);
        EXPECT_EQ(made.parented, want.parented);
        // The record only says whether there is a parent; this also makes sure that it is the
        // layer passed in.
        if (made.parented) {
            EXPECT_EQ(node->getParent(), layer);
        }
        EXPECT_EQ(made.z, want.z);
        EXPECT_EQ(made.anchor, want.anchor);
        EXPECT_EQ(made.outline, want.outline);
        // For buttons and sprites both sides are empty, and two empty optionals compare equal.
        EXPECT_EQ(made.hAlignment, want.hAlignment);
        EXPECT_EQ(made.vAlignment, want.vAlignment);
        EXPECT_EQ(made.tint, want.tint);
        EXPECT_EQ(made.textColour, want.textColour);
    }
}

TEST_F(BaseLayerTest, TextButtonShowsItsTitleAndBitmapLabelTakesItsSize)
{
    eng::Button* button = BaseLayer::createButtonWithText("TERMS AND SERVICE", 6610, {}, layer, {}, 35);
    EXPECT_EQ(button->getNormalTexture(), nullptr);
    EXPECT_EQ(button->getTitleText(), "TERMS AND SERVICE");
    EXPECT_FLOAT_EQ(button->getTitleFontSize(), 35);
    // With no image to give a size, the button takes that of its title.
    EXPECT_EQ(button->getContentSize(), button->getTitleLabel()->getContentSize());

    eng::Label* label = BaseLayer::createBMFLabel("x", {}, {}, Color3B::BLACK, "arial.fnt", 50, 0);
    EXPECT_EQ(label->getKind(), eng::Label::Kind::Bitmap);
    EXPECT_FLOAT_EQ(label->getBMFontSize(), 50);
}

TEST_F(BaseLayerTest, SixArgumentButtonHandsEveryPhaseToItsCallback)
{
    // Registered before the button is made: at 100 x 50 around (200, 200) it spans x 150 to 250
    // and y 175 to 225, so both touch points below lie inside it.
    registerSizes({ { "Cross_Button.png", { 100, 50 } } });
    std::vector<eng::Widget::TouchEventType> phases;
    eng::Button* button = BaseLayer::createButton("Cross_Button.png", 13000, { 200, 200 }, layer,
        [&](eng::Ref* sender, eng::Widget::TouchEventType type) {
            // The lambda holds a reference to the variable it helps to initialise. That works
            // because it is first called by the touches below, after the assignment.
            EXPECT_EQ(sender, button);
            phases.push_back(type);
        },
        1.0f);
    began({ 200, 200 });
    moved({ 210, 200 });
    ended({ 210, 200 });
    using T = eng::Widget::TouchEventType;
    EXPECT_EQ(phases, (std::vector<T> { T::BEGAN, T::MOVED, T::ENDED }));
}

TEST_F(BaseLayerTest, EditBoxIsAFrameCarryingItsCaptionAndTheField)
{
    registerSizes({ { "EmailBox.png", { 400, 60 } } });
    const Vec2 position { 300, 200 };
    const Vec2 offset { 20, 10 };
    using Flag = eng::EditBox::InputFlag;
    using Mode = eng::EditBox::InputMode;
    // Passed to the second form only, and expected to stay without children: everything is still
    // attached to the layer and the frame.
    eng::Node* ignored = eng::Node::create();
    // Both overloads must give the same result, so they share one set of checks.
    const std::function<eng::Sprite*()> forms[] {
        [&] { return BaseLayer::createEditBox("EmailBox.png", position, offset, "E-mail", 77, layer, Flag::SENSITIVE, Mode::EMAIL_ADDRESS, 0.8f); },
        [&] { return BaseLayer::createEditBox("EmailBox.png", position, offset, "E-mail", 77, layer, Flag::SENSITIVE, Mode::EMAIL_ADDRESS, ignored, 0.8f); },
    };
    for (const auto& form : forms) {
        eng::Sprite* frame = form();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getParent(), layer);
        EXPECT_EQ(frame->getTexture()->getFileName(), "EmailBox.png");
        // The offset is subtracted from the position: 300 - 20 = 280 and 200 - 10 = 190.
        EXPECT_EQ(frame->getPosition(), (Vec2 { 280, 190 }));
        EXPECT_EQ(frame->getTag(), 77);
        EXPECT_FLOAT_EQ(frame->getScale(), 0.8f);
        EXPECT_EQ(frame->getAnchorPoint(), (Vec2 { 0.5f, 0.5f }));
        EXPECT_EQ(ignored->getChildrenCount(), 0u);

        // The caption comes first and the field second; the lookup by index below depends on that
        // order.
        ASSERT_EQ(frame->getChildrenCount(), 2u);
        auto* caption = dynamic_cast<eng::Label*>(frame->getChildren()[0]);
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->getKind(), eng::Label::Kind::Bitmap);
        EXPECT_EQ(caption->getFontFile(), "arial.fnt");
        EXPECT_EQ(caption->getString(), "E-mail");
        EXPECT_EQ(caption->getHorizontalAlignment(), eng::TextHAlignment::Left);
        EXPECT_EQ(caption->getAnchorPoint(), (Vec2 { 0, 0 }));
        // Placed as a share of the frame's size: 0.025 x 400 = 10 from the left and 1.05 x 60 = 63
        // up. With its anchor at the lower-left corner, the text starts 3 points above the frame's
        // top edge.
        EXPECT_FLOAT_EQ(caption->getPositionX(), 0.025f * 400);
        EXPECT_FLOAT_EQ(caption->getPositionY(), 1.05f * 60);

        // Frame and field carry the same tag, so the field is looked up from the frame; among the
        // layer's children, 77 is the frame itself. The field is also named after the image file.
        auto* box = frame->getChildByTag<eng::EditBox>(77);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(frame->getChildByName("EmailBox.png"), box);
        EXPECT_EQ(box->getContentSize(), (eng::Size { 360, 60 }));
        // Half of 400 and half of 60, the middle of the frame.
        EXPECT_EQ(box->getPosition(), (Vec2 { 200, 30 }));
        // The frame already shows this image, so the field's own copy of it stays hidden.
        EXPECT_FALSE(box->getBackgroundSprite()->isVisible());
        EXPECT_EQ(box->getBackgroundSprite()->getTexture()->getFileName(), "EmailBox.png");
        EXPECT_EQ(box->getFontName(), "arial.fnt");
        EXPECT_FLOAT_EQ(box->getFontSize(), 28);
        EXPECT_EQ(box->getFontColor(), Color4B::WHITE);
        // A single space, not an empty string.
        EXPECT_EQ(box->getPlaceHolder(), " ");
        EXPECT_EQ(box->getInputFlag(), Flag::SENSITIVE);
        EXPECT_EQ(box->getInputMode(), Mode::EMAIL_ADDRESS);
        EXPECT_EQ(box->getReturnType(), eng::EditBox::KeyboardReturnType::DEFAULT);
        box->openKeyboard();
        box->insertText(std::string(70, 'a'));
        // The field holds at most 60 characters: of the 70 inserted, the last 10 are dropped.
        EXPECT_EQ(box->getText().size(), 60u);
        box->closeKeyboard();
        // Takes the frame off the layer, so the next form starts without a second node of tag 77.
        frame->removeFromParent();
    }
}

TEST_F(BaseLayerTest, LayerKeepsTheWindowItWasMadeInAndBackgroundsSitCentredAtTheBack)
{
    EXPECT_EQ(layer->winSize, (eng::Size { 960, 640 }));
    EXPECT_EQ(layer->visibleOrigin, (Vec2 { 0, 0 }));
    // Replaces the window while the first layer is alive. That layer keeps the size it read when
    // it was made, so a screen's layout numbers do not change under it; only layers made
    // afterwards see 1024 x 768.
    eng::GLView* view = eng::GLView::createWithFrameSize("test", { 1024, 768 });
    view->setDesignResolutionSize(1024, 768, eng::ResolutionPolicy::EXACT_FIT);
    director().setOpenGLView(view);
    EXPECT_EQ(layer->winSize, (eng::Size { 960, 640 }));
    BaseLayer* later = BaseLayer::create();
    EXPECT_EQ(later->winSize, (eng::Size { 1024, 768 }));

    later->setBackgroundSprite("bg.png");
    BaseScene* other = BaseScene::create();
    other->setBackgroundSprite("bg.png");
    // Layer and scene each have their own setBackgroundSprite(), so both are held to the same
    // result. The casts give the list one element type.
    for (eng::Node* owner : { static_cast<eng::Node*>(later), static_cast<eng::Node*>(other) }) {
        ASSERT_EQ(owner->getChildrenCount(), 1u);
        auto* background = dynamic_cast<eng::Sprite*>(owner->getChildren()[0]);
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(background->getTexture()->getFileName(), "bg.png");
        // The centre of the new window, 1024 / 2 and 768 / 2.
        EXPECT_EQ(background->getPosition(), (Vec2 { 512, 384 }));
        // Far below the default order of 0, so children added later are drawn over it.
        EXPECT_EQ(background->getLocalZOrder(), -1000);
        EXPECT_EQ(background->getOpacity(), 255);
    }
}

TEST_F(BaseLayerTest, SceneHasAWorldWithoutGravityAndSpritesRememberTheirFile)
{
    eng::PhysicsWorld* world = eng::PhysicsWorld::of(scene);
    ASSERT_NE(world, nullptr);
    // Without gravity a body moves only when something pushes it.
    EXPECT_EQ(world->getGravity(), (Vec2 { 0, 0 }));
    EXPECT_EQ(scene->winSize, (eng::Size { 960, 640 }));

    // Missing art still gives a sprite that remembers the name it was asked for, so callers need
    // no null check for an absent file.
    BaseSprite* missing = BaseSprite::createWithFileName("no_such_art.png");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getFileName(), "no_such_art.png");
    EXPECT_EQ(missing->getType(), 0);
    EXPECT_FALSE(missing->isReadyForDeletion());
    BaseSprite* empty = BaseSprite::createWithFileName("");
    ASSERT_NE(empty, nullptr);
    // An empty name also gives a sprite, but one without a texture.
    EXPECT_EQ(empty->getTexture(), nullptr);
}

// The pieces every popup screen shares, reachable from a popup of its own.
class PopUpLayer : public BaseLayer {
public:
    static PopUpLayer* create()
    {
        // BaseLayer::create() would return a plain BaseLayer, so the popup has its own. init()
        // runs before the helper is entered, which receives the object together with the outcome.
        auto* popup = new PopUpLayer();
        return eng::autoreleaseIfInitialized(popup, popup->init());
    }
    using BaseLayer::addTouchBlocker;
    using BaseLayer::dimBehind;
    using BaseLayer::releasedButtonTag;
};

TEST_F(BaseLayerTest, PopUpBlockerCoversTheWindowAndItsDimmingThreeTimesItsImage)
{
    registerSizes({ { "PlainBg.jpg", { 480, 320 } } });
    // Without fitting, the image keeps scale 1. With it, the 480 wide image is scaled to the 960
    // wide window: 960 / 480 = 2.
    const std::pair<bool, float> cases[] = { { false, 1.0f }, { true, 2.0f } };
    for (const auto& [fitWindowWidth, scale] : cases) {
        SCOPED_TRACE(fitWindowWidth);
        PopUpLayer* popup = PopUpLayer::create();
        eng::Button* blocker = popup->addTouchBlocker(77, fitWindowWidth);
        PopUpLayer::dimBehind(blocker);
        // First, so that whatever the popup adds next lies above it.
        ASSERT_EQ(popup->getChildren().size(), 1u);
        EXPECT_EQ(popup->getChildren().front(), blocker);
        EXPECT_EQ(blocker->getNormalTexture()->getFileName(), "PlainBg.jpg");
        EXPECT_EQ(blocker->getTag(), 77);
        EXPECT_EQ(blocker->getPosition(), (Vec2 { 480, 320 }));
        // The button itself is fully transparent; what darkens the screen is its child, which has
        // an opacity of its own.
        EXPECT_EQ(blocker->getOpacity(), 0);
        EXPECT_FLOAT_EQ(blocker->getScale(), scale);

        ASSERT_EQ(blocker->getChildren().size(), 1u);
        auto* dim = dynamic_cast<eng::LayerColor*>(blocker->getChildren().front());
        ASSERT_NE(dim, nullptr);
        // Below zero, so it is drawn before the button's own image and not over it.
        EXPECT_EQ(dim->getLocalZOrder(), -1);
        EXPECT_EQ(dim->getColor(), Color3B::BLACK);
        EXPECT_EQ(dim->getOpacity(), 170);
        // Three times 480 x 320, starting one image size left of and below the button's corner, so
        // the image is in the middle. At scale 1 that corner is at (240, 160) in the window, and
        // the dimming runs from (-240, -160) to (1200, 800), past all four edges.
        EXPECT_EQ(dim->getBoundingBox(), (eng::Rect { -480, -320, 1440, 960 }));
    }
}

TEST_F(BaseLayerTest, PopUpButtonsClickOnBeganAndActOnlyOnEnded)
{
    using T = eng::Widget::TouchEventType;
    eng::Node* button = eng::Node::create();
    button->setTag(13004);
    // Phase, expected tag, clicks played. The sound answers the press at once, while the tag is
    // given out on release only, so a cancelled touch clicks but triggers nothing.
    const std::tuple<T, std::optional<int>, int> cases[] = {
        { T::BEGAN, std::nullopt, 1 },
        { T::MOVED, std::nullopt, 0 },
        { T::CANCELED, std::nullopt, 0 },
        { T::ENDED, 13004, 0 },
    };
    for (const auto& [phase, tag, clicks] : cases) {
        SCOPED_TRACE(static_cast<int>(phase));
        // Only the difference counts, because the play count carries over from one case to the
        // next.
        const int before = plays(SOUND_BUTTON_CLICK);
        EXPECT_EQ(PopUpLayer::releasedButtonTag(button, phase), tag);
        EXPECT_EQ(plays(SOUND_BUTTON_CLICK) - before, clicks);
    }
    // A sender that is no node gives nothing to act on.
    struct NotANode : eng::Ref {};
    // Made with new and not put in a release pool, so the release() at the end is what frees it.
    auto* notANode = new NotANode();
    EXPECT_EQ(PopUpLayer::releasedButtonTag(notANode, T::ENDED), std::nullopt);
    notANode->release();
}

} // namespace
