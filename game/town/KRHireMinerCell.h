#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Widget.h"

#include <string>

namespace eng {
class Button;
}
class BaseSprite;
class KRHireMinerCellDelegate;
class MinerData;

// One page of the hire board: a sheet of paper with one miner in its idle loop,
// the name, shift and price, and a Hire button that it reports to its delegate.
// A hired miner plays its hired animation and a red "Hired" stamp drops onto it,
// and the Hire button stays disabled. The card keeps no pointer to the record.
class KRHireMinerCell : public eng::Layer {
public:
    enum Tag {
        TAG_PAPER = 102102,
        TAG_MINER = 102103,
        TAG_TEXT = 12121,
        TAG_UNDERLINE = 0,
        TAG_HIRE = 10320132,
    };
    static constexpr const char* kPaperName = "CellBG";
    static constexpr const char* kMinerName = "Miner";
    static constexpr const char* kPaperFormat = "Hire_Paper_Details_page%d.png";
    static constexpr const char* kNameFormat = "Name : %s";
    static constexpr const char* kShiftFormat = "Shift : %d Hours";
    static constexpr const char* kPriceFormat = "Price : $%d";
    static constexpr const char* kHiredText = "Hired";
    static constexpr int kPapers = 5;

    static KRHireMinerCell* createCell();
    static KRHireMinerCell* create();

    // Builds the card for the record at the size; the flag is not used.
    void setUpUI(const MinerData* miner, eng::Size cardSize, bool unused);
    void setPopUpDelegate(KRHireMinerCellDelegate* delegate) { cellDelegate = delegate; }
    void playMinerIdleAnimation(const MinerData* miner);
    void playHiredMinerAnimation(const MinerData* miner);
    void buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type);

    // The paper image for a card index; the five papers repeat.
    static std::string paperImage(int boardIndex);

protected:
    KRHireMinerCell() = default;
    bool init() override;

private:
    BaseSprite* paper() const;
    BaseSprite* minerPicture() const;
    eng::Button* hireButton() const;
    void addTexts(BaseSprite* paper, const MinerData& miner);
    void addHireButton(BaseSprite* paper);
    void dropStamp(BaseSprite* picture);

    KRHireMinerCellDelegate* cellDelegate { nullptr };
};
