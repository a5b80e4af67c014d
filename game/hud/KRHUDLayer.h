#pragma once

#include "game/hud/HUDButton.h"
#include "game/hud/KRHUDLayerDelegate.h"
#include "game/hud/KRToolBoxPopupDelegate.h"

#include "game/server/KRServerDelegate.h"
#include "game/server/WBXLoginPopUpDelegate.h"

#include "game/core/BaseLayer.h"
#include "game/core/KRPopUpDelegate.h"
#include "game/core/WBXAppManager.h"

#include "engine/base/Geometry.h"
#include "engine/scene/Widget.h"

#include <string>

namespace eng {
class Button;
class Label;
class LoadingBar;
class Scene;
class Sprite;
} // namespace eng

// The head-up display over the town and the mine: health and water bars, pause,
// the three quick tool slots with the tool-box, cart and treasure-map buttons, the
// coin and token counters with the withdraw button, the streak button and, in the
// town, a row of information and link buttons. It keeps no game state: every
// counter is read from the stored state when it is built or refreshed, and the
// carrying scene refreshes it after its own changes. Every released button goes
// on to `hudLayerDelegate`; the HUD itself handles only the tool panel, the info
// pop-out, the outbound links and the token withdrawal.
//
// Built for the scene code in WBXAppManager::currentScene when it is made. A
// scene makes its HUD with createFor, which writes its code there first, so that
// the HUD and every screen that reads the code later agree on the scene.
class KRHUDLayer : public BaseLayer,
                   public KRToolBoxPopupDelegate,
                   public KRPopUpDelegate,
                   public KRServerDelegate,
                   public WBXLoginPopUpDelegate {
public:
    static KRHUDLayer* create();
    // The carrying scene's HUD: makes its code the current scene, then builds.
    static KRHUDLayer* createFor(Scene_Type scene);
    // A scene holding a new HUD, for looking at the HUD alone; it has no delegate.
    static eng::Scene* createScene();
    bool init() override;
    void onExit() override;

    // Receiver of every released button's id; written by the creator, not owned.
    // Without one, ids go nowhere (logged).
    KRHUDLayerDelegate* hudLayerDelegate { nullptr };

    // Refresh operations, called by the carrying scene after its changes.
    // Re-reads the three stored slot ids, re-skins the slot buttons (making the
    // button of a slot that had no known tool), then the counts.
    void updateToolBox();
    // Each slot's count from the stored counts of its tool.
    void updateToolCount();
    // The stored coins, truncated toward zero; then the tool counts.
    void updateCoins();
    // The stored token balance with two decimals; then the tool counts and the
    // withdraw button (enabled unless the balance is negative).
    void updateGlinters();
    void coinsCountChanged();
    // The treasure-map button glows exactly when all five map pieces are held.
    void updateTresureNotification();
    // The bar shows the value (0..100); the store keeps it truncated toward zero.
    void setHealthPercentage(float percent);
    void setWaterPercentage(float percent);
    // What the bars show, fraction included.
    float getHealthPercentage() const;
    float getWaterPercentage() const;
    eng::LoadingBar* getHealthBar() const { return healthBar; }
    eng::LoadingBar* getWaterBar() const { return waterBar; }
    // Centres of the cart and treasure-map buttons in HUD coordinates.
    eng::Vec2 getMinedItemsButtonPos() const { return minedItemsButtonPos; }
    eng::Vec2 getTreasureMapBtnPos() const { return treasureMapButtonPos; }
    void setMinedItemsButtonPos(eng::Vec2 position) { minedItemsButtonPos = position; }
    void setTreasureMapBtnPos(eng::Vec2 position) { treasureMapButtonPos = position; }
    void addExitMineButton();
    // The full-screen flash of a token reward; refreshes the token counter at its end.
    void playGXFlashAnimation();
    // 255 in the town, 240 in the mine, 0 elsewhere.
    int getOpacityValue() const { return opacity; }

    // The one callback of every HUD button.
    void buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type);
    // Opens the town's info pop-out, or closes it when it is open.
    void addSubInfoPopOut(eng::Node* sender);

    // The token withdrawal.
    void addAmount();
    void withdrawalRequest(bool withCode, std::string code);
    void showOTPPopup();
    float getWithdrawalAmount() const { return withdrawalAmount; }

    // The tool panel.
    void doneButtonAction() override;
    void cancelButtonAction() override;
    // Generic popup answers.
    void okButtonAction(Popup_Type type) override;
    void cancelButtonAction(Popup_Type type) override;
    // Server replies (only the withdrawal sends requests).
    void serverResponseCompletedWithData(int tag, picojson::object reply) override;
    void serverListenerResponseFaliure(int tag, std::string message) override;
    void serverResponseComplete(int tag) override;
    // The withdrawal-code popup.
    void withdrawalOTP(std::string code) override;
    void loginSignupSuccessfull() override;
    void buttonCalled(int id) override;

    // Tags and names inside the HUD.
    static constexpr int TAG_TOOLS_PANEL = 30000;
    static constexpr int TAG_COIN_BOX = 113;
    static constexpr int TAG_TOKEN_BOX = 125;
    static constexpr int TAG_COUNTER_LABEL = 114;
    static constexpr int TAG_TOOL_COUNT = 987;
    static constexpr const char* kToolCountName = "toolCount";
    static constexpr int TAG_INFO_POP_OUT = 22;
    static constexpr int TAG_TOOL_PANEL_POPUP = 30001;
    static constexpr int TAG_CODE_POPUP = 30002;
    static constexpr int TAG_AMOUNT_POPUP = 30003;
    static constexpr int TAG_AMOUNT_FIELD = 30004;
    static constexpr const char* kSlotNames[] { "FirstTool", "SecondTool", "ThirdTool" };
    // The link names in the build settings.
    static constexpr const char* kVideoChannelLink = "video_channel";
    static constexpr const char* kSocialPageLink = "social_page";
    static constexpr const char* kChatInviteLink = "chat_invite";
    static constexpr const char* kCodeSentMessage =
        "OTP to verify Satoshi withdrawl request has been sent to your email address.";

protected:
    KRHUDLayer() = default;

private:
    TouchCallback buttonHandler();
    eng::Button* addHudButton(const std::string& image, int tag, eng::Vec2 position, eng::Node* parent);
    void takeOpacity(eng::Node* node) const;
    void buildTownRow();
    void buildBars();
    void buildToolsRow();
    void buildTreasureMapButton(float& x, float rowHeight, float gap);
    void buildCounters(float& x, float rowHeight, float gap);
    void buildStreakButton(float x, float rowHeight, float gap);
    void buildToolSlots(eng::Node* panel);
    // Null when the tool has no picture.
    eng::Button* addToolSlot(eng::Node* panel, int slot, int id);
    eng::Node* toolsPanel() const;
    eng::Button* slotButton(int slot) const;
    eng::Label* counterLabel(int boxTag) const;
    eng::Button* withdrawButton() const;

    void openToolPanel();
    void openLink(const char* name);
    void onWithdraw();
    void onWithdrawContinue();
    void removeAmountPopup();
    void showMessage(const std::string& text);

    // The token box, against which the token flash is placed.
    eng::Sprite* tokenBox { nullptr };
    eng::LoadingBar* waterBar { nullptr };
    eng::Sprite* mapHighlight { nullptr };
    eng::LoadingBar* healthBar { nullptr };
    eng::Button* withdrawalButton { nullptr };
    eng::Vec2 minedItemsButtonPos;
    eng::Vec2 treasureMapButtonPos;
    int opacity { 0 };
    float withdrawalAmount { 0 };
};
