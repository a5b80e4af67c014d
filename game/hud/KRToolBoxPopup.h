#pragma once

#include "game/hud/KRToolBoxPopupDelegate.h"

#include "game/core/BaseLayer.h"

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Widget.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace eng {
class Node;
class Sprite;
class Touch;
class TouchListener;
} // namespace eng

// The "Quick Selection Panel": the HUD's three quick slots in an upper box and
// the other offered tools in a list below. Dragging a tool from the list onto a
// slot swaps the two and stores the slot at once; Done tells the delegate, the
// cross puts back the slots stored when the panel opened.
class KRToolBoxPopup : public BaseLayer {
public:
    // The arguments are not used; the panel has its own title and buttons.
    static KRToolBoxPopup* showPopUpWith(const std::string& title, const std::string& text, bool twoButtons,
                                         const std::string& okText, const std::string& cancelText);
    static KRToolBoxPopup* create();

    // Not owned; may be null, and then Done and the cross remove the panel themselves.
    void setPopUpDelegate(KRToolBoxPopupDelegate* delegate) { toolBoxDelegate = delegate; }

    void buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type);
    bool onTouchBegan(eng::Touch* touch);
    void onTouchMoved(eng::Touch* touch);
    void onTouchEnded(eng::Touch* touch);
    // The same three handlers on another node; they are taken off it when the
    // panel leaves the scene, since they reach into the panel.
    void addTouchListener(eng::Node* node);
    void scheduleAutomaticRemove(float delay);
    void removePopUp();

    void onEnter() override;
    void onExit() override;

    float getPictureScale() const { return pictureScale; }
    eng::Sprite* getDragPicture() const { return dragPicture; }

    // Tags and names inside the panel.
    static constexpr int TAG_DONE = 13000;
    static constexpr int TAG_CROSS = 13001;
    static constexpr int TAG_UPPER_BOX = 13002;
    static constexpr int TAG_LOWER_BOX = 13003;
    static constexpr int TAG_PANEL = 13004;
    static constexpr int TAG_LIST = 13005;
    static constexpr int TAG_TEXT = 1111;
    static constexpr int TAG_COUNT = 987;
    static constexpr const char* kSlotCellName = "UpdateBox_";
    static constexpr const char* kOptionCellName = "DragOption";
    static constexpr const char* kOptionPictureName = "leftOption";
    static constexpr const char* kSlotPictureName = "toolPicture";
    static constexpr const char* kCountName = "toolCount";
    // The tools offered, in list order.
    static constexpr std::array<int, 6> kOfferedTools { 101, 102, 103, 104, 109, 110 };

protected:
    KRToolBoxPopup() = default;

private:
    void setUpUI();
    void addSlotCell(eng::Node* upper, int slot);
    void addOptionCell(eng::Node* list, eng::Size lowerSize, int index, int id);
    void showTool(eng::Node* cell, eng::Node* picture, int id);
    void dropOnSlot(eng::Node* cell);
    void endDrag();
    eng::Node* panel() const;
    eng::Node* pickedCell() const;

    float pictureScale { 1.0f };
    KRToolBoxPopupDelegate* toolBoxDelegate { nullptr };
    // Children of this panel while a drag lasts, null otherwise.
    eng::Sprite* dragPicture { nullptr };
    eng::Node* pickedOptionPicture { nullptr };
    std::array<int, 3> savedSlots {};
    // The listeners this panel put on nodes, with those nodes.
    std::vector<std::pair<eng::RefPtr<eng::Node>, eng::RefPtr<eng::TouchListener>>> listeners;
};
