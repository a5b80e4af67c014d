/*
 * Runs the shopkeeper's talk and the tutorial as a small state machine whose state is the tag of
 * the Skip button. The first approach shows the welcome bubble, and Skip then swaps it for a popup
 * with the question. Yes steps through the tutorial pages, with the tag as the number of the next
 * page, while No leaves them out; both ways meet at the reward message, followed by the closing
 * one. PopUpFlag is raised when the talk starts and lowered at its very end, so the arrows start
 * no walk in between. createMessage has to run first, since the later steps use the bubble and the
 * button it builds.
 */
#include "game/town/KRAuthenticationScene.h"

#include "game/town/TownLayout.h"

#include "game/core/GameUtils.h"
#include "game/core/MineDataManager.h"
#include "game/core/PopUpFlag.h"
#include "game/core/SharedArt.h"
#include "game/core/SoundManager.h"
#include "game/core/TutorialData.h"

#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

#include <cctype>

namespace {

// What the shopkeeper says, and his question.
constexpr const char* kWelcomeText =
    "WELCOME TO THE AREA! I'M GLAD YOU WERE CLOSE WHEN YOUR TRUCK BROKE DOWN. I TOWED YOUR TRUCK AND CAMPER NEXT "
    "TO MY SHOP. IT'S BEEN QUIET FOR AWHILE SO IT'S NICE TO HAVE A NEW NEIGHBOR. I'M TOO OLD TO MINE ANYMORE SO I "
    "SET UP THIS SHOP FOR MINERS LIKE YOURSELF.";
constexpr const char* kRewardText =
    "WE TYPICALLY USE GOLD COINS NOW BUT TELL YA WHAT - IF YOU'RE ONE OF THE TOP 10 MINERS IN THE AREA I'LL PAY "
    "YOU SOME BITCOIN FOR YOUR HARD WORK AT THE END OF EACH MONTH! I'LL ALSO PAY YOU GLINTER TOKENS FOR THE BLOCKS "
    "YOU MINE. CHECK OUT THE INFO TAB FOR BITCOIN RESOURCES AND GET A WALLET TO WITHDRAW YOUR GLINTERS.";
constexpr const char* kClosingText =
    "OH ALMOST FORGOT! DON'T FORGET TO PAY ME BACK WHEN YOU CAN FOR TOWING YOU HERE. SEE YA AROUND!";
constexpr const char* kTutorialQuestion = "Do you want to play the tutorial?";

// The Yes and No buttons are looked up by name, so they carry no tag of their own.
constexpr int kNoTag = -1;
constexpr const char* kFont = SharedArt::kFont;
constexpr eng::Color3B kWhite { 255, 255, 255 };
constexpr eng::Color3B kTitleColour = SharedArt::kDarkBrown;
constexpr eng::Vec2 kBottomRight { 1, 0 };
constexpr eng::Vec2 kMiddle { 0.5f, 0.5f };
constexpr eng::Vec2 kMiddleLeft { 0, 0.5f };
constexpr eng::Vec2 kTopLeft { 0, 1 };

// The shopkeeper's bubble hangs above and right of him; Skip sits low right on the street.
constexpr const char* kBubbleImage = "Speech_bubble.png";
constexpr eng::Vec2 kBubbleAt { 3.3f, 1.1f };
constexpr eng::Vec2 kBubbleTextAt { 0.5f, 0.6f };
constexpr int kBubbleTextSize = 12;
constexpr float kBubbleTextWidth = 0.9f;
constexpr float kBubbleKeeperHeights = 2.5f;
constexpr const char* kSkipImage = "Skip.png";
constexpr float kSkipHeightShare = 0.125f;
constexpr eng::Vec2 kSkipAt { 0.9f, 0.1f };
constexpr int kSkipZ = 1000;
// The street and its popup lie under the UI layer, whose HUD row covers part of
// Skip on a wide window: the shopkeeper's buttons are asked first while shown.
constexpr float kTutorialButtonGlobalZ = 1;

// The miner is in front of the shopkeeper between half and one and a half of his own widths.
constexpr float kNearestWidths = 0.5f;
constexpr float kFarthestWidths = 1.5f;

// The tutorial popup over the street, its question and its pages.
constexpr const char* kPopupImage = "tutorialPopup.png";
constexpr int kPopupZ = 100;
constexpr float kPopupHeightShare = 0.5f;
constexpr int kPopupChildZ = 100;
constexpr eng::Vec2 kYesAt { 0.3f, 0.25f };
constexpr eng::Vec2 kNoAt { 0.7f, 0.25f };
constexpr float kAnswerHeightShare = 0.25f;
constexpr eng::Vec2 kQuestionTextAt { 0.5f, 0.65f };
constexpr int kQuestionTextSize = 40;
constexpr float kQuestionTextWidth = 0.86f;
constexpr const char* kPicturePlaceholder = "hammer.png";
constexpr eng::Vec2 kPlaceholderAt { 0.5f, 0.25f };
constexpr float kPlaceholderHeightShare = 0.35f;
constexpr int kPlaceholderTitleSize = 30;
constexpr eng::Vec2 kPictureAt { 0.05f, 0.77f };
constexpr float kPictureHeightShare = 0.25f;
constexpr float kTitleGap = 20;
constexpr int kTitleSize = 40;
constexpr float kPageTextY = 0.6f;
constexpr int kPageTextSize = 25;
constexpr float kPageTextWidth = 0.9f;

constexpr const char* kYesImage = "Yes.png";
constexpr const char* kNoImage = "No.png";

// Upper case byte by byte: only a to z change.
std::string upperCased(std::string text)
{
    // 'b' becomes 98 - 97 + 65 = 66, which is 'B'. Bytes above 127 stay as they are, so multi-byte
    // UTF-8 characters come through whole.
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

} // namespace

// Builds the bubble and the Skip button hidden; messageFromShopKeeper shows them once the miner is
// near. Without a shopkeeper nothing is built.
void KRAuthenticationScene::createMessage()
{
    if (!shopKeeper)
        return;
    speechBubble = createSprite(kBubbleImage, TAG_SPEECH_BUBBLE,
                                TownLayout::within(shopKeeper, kBubbleAt.x, kBubbleAt.y), shopKeeper, 0);
    speechBubble->setAnchorPoint(kBottomRight);
    speechBubble->setVisible(false);
    // The content size ignores scale, so the text is laid out in the bubble's own units: a bubble
    // 400 wide wraps its lines at 360. Scaling the bubble afterwards scales the label with it.
    const eng::Size bubble = speechBubble->getContentSize();
    eng::Label* text = createTTFLabelWithoutBoundry(kWelcomeText,
        TownLayout::within(speechBubble, kBubbleTextAt.x, kBubbleTextAt.y), kMiddle, speechBubble, kWhite, kFont,
        kBubbleTextSize, TAG_BUBBLE_TEXT);
    text->setMaxLineWidth(kBubbleTextWidth * bubble.width);
    // Measured against the shopkeeper's unscaled height, because the bubble is his child and takes
    // on his scale as well: for a height of 100 it is fitted to 250.
    TownLayout::fitHeight(speechBubble, kBubbleKeeperHeights * shopKeeper->getContentSize().height, kBubbleImage);

    // The first tag is the state messageFromShopKeeper waits for. In a scene of 1000 by 500 the
    // button's lower right corner lies at (900, 50) in street coordinates, so it moves along when
    // the camera shifts worldLayer.
    tutorialSkipButton = createButton(kSkipImage, TUTORIAL_FIRST_VISIT,
        { kSkipAt.x * getContentSize().width, kSkipAt.y * getContentSize().height }, nullptr,
        [this](eng::Ref*, eng::Widget::TouchEventType type) { skipTouched(type); }, 1.0f);
    TownLayout::fitHeight(tutorialSkipButton, kSkipHeightShare * getContentSize().height, kSkipImage);
    tutorialSkipButton->setName(kTutorialSkipName);
    tutorialSkipButton->setAnchorPoint(kBottomRight);
    tutorialSkipButton->setVisible(false);
    tutorialSkipButton->setGlobalZOrder(kTutorialButtonGlobalZ);
    worldLayer->addChild(tutorialSkipButton, kSkipZ);
}

// Called from update at each tick as long as the tutorial is still to be shown, so it has to
// return cheaply until the miner is in range and must start the talk only once.
void KRAuthenticationScene::messageFromShopKeeper()
{
    if (!shopKeeper || !speechBubble || !tutorialSkipButton || !player || !shopKeeper->getParent())
        return;
    // The shopkeeper's screen x against the miner's street x, as the game has always measured it.
    const float keeperX = shopKeeper->getParent()->convertToWorldSpace(shopKeeper->getPosition()).x;
    // Positive while the miner stands to the left of the shopkeeper; a miner to his right gives a
    // negative distance and never passes the test below.
    const float d = keeperX - player->getPositionX();
    const float width = player->getContentSize().width;
    // For a miner 40 wide the distance must lie above 20 and below 60, both ends excluded.
    if (!(kNearestWidths * width < d && d < kFarthestWidths * width))
        return;
    // The tag leaves TUTORIAL_FIRST_VISIT with the first Skip, and the visible bubble covers the
    // time before that, so the welcome cannot start over.
    if (tutorialSkipButton->getTag() != TUTORIAL_FIRST_VISIT || speechBubble->isVisible())
        return;
    SoundManager::stopSounds();
    speechBubble->setVisible(true);
    tutorialSkipButton->setVisible(true);
    // Ends the calls from update.
    MineDataManager::getInstance()->setShowTutorial(false);
    // The flag only keeps arrowTouched from starting a new walk, so the one in progress is stopped
    // here by hand. The walk object still belongs to its arrow, whose release is handled under a
    // popup too and puts the miner back on his idle frame.
    PopUpFlag::raise();
    player->stopAllActions();
    unschedule(kWalkKey);
}

// Moves the talk on by one step, chosen by the button's current tag. Each case sets the next tag
// itself or calls a method that does, except the last, which ends the talk.
void KRAuthenticationScene::skipTouched(eng::Widget::TouchEventType type)
{
    if (!pressSoundsReleaseActs(type, SOUND_BUTTON_CLICK))
        return;
    switch (tutorialSkipButton->getTag()) {
    case TUTORIAL_FIRST_VISIT:
        PopUpFlag::raise();
        // The question has its own buttons, so Skip is hidden until Yes or No sets the next tag
        // and shows it again.
        tutorialSkipButton->setTag(TUTORIAL_ASKING);
        askForTutorial();
        speechBubble->setVisible(false);
        tutorialSkipButton->setVisible(false);
        break;
    case TUTORIAL_REWARD_MESSAGE:
        tutorialSkipButton->setTag(TUTORIAL_LAST_MESSAGE);
        updateLastMessage();
        break;
    case TUTORIAL_LAST_MESSAGE:
        speechBubble->setVisible(false);
        tutorialSkipButton->setVisible(false);
        // Several steps raise the flag, but this is the only one here that lowers it; a new way
        // out of the talk must lower it too, or the arrows stay dead.
        PopUpFlag::lower();
        break;
    // Here the tag is a page number. This works only while page numbers do not meet the tags
    // handled above, as such a page would be taken for that state.
    default: showNextTutorial(); break;
    }
}

void KRAuthenticationScene::setBubbleText(const char* text)
{
    // The label keeps the line width set in createMessage, so a new text wraps the same way.
    if (auto* label = speechBubble->getChildByTag<eng::Label>(TAG_BUBBLE_TEXT))
        label->setString(text);
}

// Only the reward message changes the text and the tag; another sequence just shows the bubble and
// Skip again.
void KRAuthenticationScene::updateMessage(int sequence)
{
    if (sequence == TUTORIAL_REWARD_MESSAGE) {
        setBubbleText(kRewardText);
        tutorialSkipButton->setTag(TUTORIAL_REWARD_MESSAGE);
    }
    tutorialSkipButton->setVisible(true);
    speechBubble->setVisible(true);
}

// Leaves the tag alone: skipTouched has already set TUTORIAL_LAST_MESSAGE, so the next press
// closes the bubble.
void KRAuthenticationScene::updateLastMessage()
{
    setBubbleText(kClosingText);
    speechBubble->setVisible(true);
    tutorialSkipButton->setVisible(true);
}

void KRAuthenticationScene::askForTutorial()
{
    // Added to the scene itself and not to uiLayer, which is why the other steps look for the
    // popup among the scene's own children.
    BaseSprite* popup = createSprite(kPopupImage, TAG_TUTORIAL_POPUP,
        { 0.5f * getContentSize().width, 0.5f * getContentSize().height }, this, kPopupZ);
    addMessage(kTutorialQuestion, popup);
    eng::Button* yes = createButton(kYesImage, TownLayout::within(popup, kYesAt.x, kYesAt.y), kNoTag);
    yes->setName(kTutorialYesName);
    TownLayout::fitHeight(yes, kAnswerHeightShare * popup->getContentSize().height, kYesImage);
    yes->addTouchEventListener([this](eng::Ref*, eng::Widget::TouchEventType type) { yesTouched(type); });
    yes->setGlobalZOrder(kTutorialButtonGlobalZ);
    popup->addChild(yes, kPopupChildZ);
    eng::Button* no = createButton(kNoImage, TownLayout::within(popup, kNoAt.x, kNoAt.y), kNoTag);
    no->setName(kTutorialNoName);
    // Takes over the scale fitted for Yes instead of a fit of its own, so equally large images are
    // drawn equally large.
    no->setScale(yes->getScale());
    no->addTouchEventListener([this](eng::Ref*, eng::Widget::TouchEventType type) { noTouched(type); });
    no->setGlobalZOrder(kTutorialButtonGlobalZ);
    popup->addChild(no, kPopupChildZ);
    // Scaled last, after the children were placed in the popup's own units, so they shrink or grow
    // with it. In a window 720 high the popup is drawn 360 high.
    TownLayout::fitHeight(popup, kPopupHeightShare * screenSize.height, kPopupImage);
}

// Puts the question on the popup along with a hidden picture and title. These carry the tags under
// which updateTutorialMessage removes the old content before it builds a page.
void KRAuthenticationScene::addMessage(std::string text, eng::Sprite* popup)
{
    const eng::Size size = popup->getContentSize();
    eng::Label* label = createTTFLabelWithoutBoundry(text, TownLayout::within(popup, kQuestionTextAt.x,
        kQuestionTextAt.y), kMiddle, popup, kWhite, kFont, kQuestionTextSize, TAG_TUTORIAL_TEXT);
    label->setMaxLineWidth(kQuestionTextWidth * size.width);
    label->setAlignment(eng::TextHAlignment::Center);
    BaseSprite* picture = createSprite(kPicturePlaceholder, TAG_TUTORIAL_PICTURE,
        TownLayout::within(popup, kPlaceholderAt.x, kPlaceholderAt.y), popup, kPopupChildZ);
    TownLayout::fitHeight(picture, kPlaceholderHeightShare * size.height, kPicturePlaceholder);
    picture->setVisible(false);
    eng::Label* title = createTTFLabel("messageTitle",
        { picture->getContentSize().width + picture->getPositionX(), picture->getPositionY() }, kMiddleLeft, popup,
        kTitleColour, kFont, kPlaceholderTitleSize, TAG_TUTORIAL_TITLE);
    title->setVisible(false);
}

// Acts on the press itself, whereas Skip and No go through pressSoundsReleaseActs.
void KRAuthenticationScene::yesTouched(eng::Widget::TouchEventType type)
{
    if (type != eng::Widget::TouchEventType::BEGAN)
        return;
    SoundManager::playSoundByTag(SOUND_BUTTON_CLICK, kSoundVolume, false);
    // Page numbers start at 0, and showNextTutorial reads its page from this tag, so it must be
    // set before the call.
    tutorialSkipButton->setTag(0);
    tutorialSkipButton->setVisible(true);
    showNextTutorial();
    // Looked up only now, because showNextTutorial has already removed the popup if there is no
    // first page.
    if (eng::Node* popup = getChildByTag(TAG_TUTORIAL_POPUP)) {
        popup->removeChildByName(kTutorialYesName);
        popup->removeChildByName(kTutorialNoName);
    }
    SoundManager::playSoundByTag(SOUND_BUTTON_CLICK, kSoundVolume, false);
}

// Goes straight to the reward message, past all pages. The flag stays raised, since the bubble
// still has two texts to be skipped.
void KRAuthenticationScene::noTouched(eng::Widget::TouchEventType type)
{
    if (!pressSoundsReleaseActs(type, SOUND_BUTTON_CLICK, true))
        return;
    tutorialSkipButton->setTag(TUTORIAL_REWARD_MESSAGE);
    updateMessage(TUTORIAL_REWARD_MESSAGE);
    tutorialSkipButton->setVisible(true);
    removeChildByTag(TAG_TUTORIAL_POPUP);
}

void KRAuthenticationScene::showNextTutorial()
{
    const int index = tutorialSkipButton->getTag();
    const TutorialData page = GameUtils::getTutorialDataForIndex(index);
    // An empty message marks the end of the pages. The popup then goes, and the bubble returns
    // with the reward message.
    if (page.message.empty()) {
        if (eng::Node* popup = getChildByTag(TAG_TUTORIAL_POPUP)) {
            popup->removeAllChildren();
            popup->removeFromParent();
        }
        tutorialSkipButton->setTag(TUTORIAL_REWARD_MESSAGE);
        updateMessage(TUTORIAL_REWARD_MESSAGE);
        return;
    }
    PopUpFlag::raise();
    updateTutorialMessage(page.message, page.image, page.title);
    // With tag 2, page 2 is shown and the tag becomes 3; if page 3 has no message, the next Skip
    // ends the tutorial.
    tutorialSkipButton->setTag(index + 1);
}

// Rebuilds the popup's picture, title and text for one page. Without the popup it does nothing,
// and with an empty image name the content already shown stays.
void KRAuthenticationScene::updateTutorialMessage(std::string message, std::string image, std::string title)
{
    eng::Node* popup = getChildByTag(TAG_TUTORIAL_POPUP);
    if (!popup)
        return;
    popup->setScale(1);
    message = upperCased(std::move(message));
    title = upperCased(std::move(title));
    const eng::Size size = popup->getContentSize();
    if (!image.empty()) {
        // Removed before the new nodes take the same tags; otherwise old and new would lie on top
        // of each other, and a later lookup by tag could find the wrong one.
        for (int tag : { TAG_TUTORIAL_PICTURE, TAG_TUTORIAL_TITLE, TAG_TUTORIAL_TEXT })
            popup->removeChildByTag(tag);
        BaseSprite* picture = createSprite(image, TAG_TUTORIAL_PICTURE,
            TownLayout::within(popup, kPictureAt.x, kPictureAt.y), popup, kPopupChildZ);
        TownLayout::fitHeight(picture, kPictureHeightShare * size.height, image);
        // With this anchor the picture's x is its left edge, which the title and the text are
        // aligned to.
        picture->setAnchorPoint(kMiddleLeft);
        // The bounding box gives the picture's width as scaled. Drawn 200 wide with its left edge
        // at 50, it puts the title at 200 + 20 + 50 = 270.
        createTTFLabel(title,
            { picture->getBoundingBox().size.width + kTitleGap + picture->getPositionX(), picture->getPositionY() },
            kMiddleLeft, popup, kTitleColour, kFont, kTitleSize, TAG_TUTORIAL_TITLE);
        // Anchored at its top left, so a longer text grows downwards: in a popup 800 high it
        // starts at 480.
        eng::Label* text = createTTFLabelWithoutBoundry(message, { picture->getPositionX(), kPageTextY * size.height },
            kTopLeft, popup, kWhite, kFont, kPageTextSize, TAG_TUTORIAL_TEXT);
        text->setMaxLineWidth(kPageTextWidth * size.width);
    }
    // Undoes the reset to scale 1 above and brings the popup back to half the window's height.
    TownLayout::fitHeight(popup, kPopupHeightShare * screenSize.height, kPopupImage);
}
