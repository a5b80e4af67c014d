/*
 * Fills a leaderboard cell with one row's sprites and labels. createSingleUser first decides
 * through isPlayer whether the row is the player's own, which selects the background and the name
 * text, then lays everything out on the unscaled background and finally scales that to the cell.
 * It adds a row and removes none, so call it once per cell.
 */
#include "game/screens/KRUserCell.h"

#include "game/screens/ScreenCommon.h"

#include "game/core/BaseLayer.h"

#include "engine/scene/Director.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

#include <string>

namespace {

constexpr int TAG_NONE = -1;

eng::Label* cellLabel(const std::string& text, eng::Vec2 position, eng::Node* parent, int fontSize)
{
    return BaseLayer::createTTFLabelWithoutBoundry(text, position, { 0.5f, 0.5f }, parent, eng::Color3B::WHITE,
                                                   ScreenCommon::kFont, fontSize, TAG_NONE);
}

} // namespace

KRUserCell* KRUserCell::createCell()
{
    auto* cell = new KRUserCell();
    return eng::autoreleaseIfInitialized(cell, cell->init());
}

bool KRUserCell::init()
{
    winSize = eng::Director::getInstance().getWinSize();
    return true;
}

bool KRUserCell::isPlayer(const UserInfo& row, const UserInfo& player)
{
    // Without the first test, a player with no e-mail would match each row that has none either.
    return !player.email.empty() && row.email == player.email;
}

void KRUserCell::createSingleUser(int index, eng::Size cellSize, const UserInfo& row, const UserInfo& player)
{
    const bool own = isPlayer(row, player);
    // The index counts from zero and the place from one: index 0 gets tag 1 and shows "1".
    BaseSprite* background = BaseLayer::createSprite(own ? kPlayerBackground : kBackground, index + 1,
                                                     { cellSize.width / 2, cellSize.height / 2 }, this, 0);
    const eng::Size size = background->getContentSize();

    BaseSprite* face = BaseLayer::createSprite("Miner_Face.png", TAG_NONE, ScreenCommon::at(background, 0.08415f, 0.53f),
                                               background, 0);
    face->setScale(ScreenCommon::widthScale(face, 0.1683f, size.width, "Miner_Face.png"));

    BaseSprite* badge = BaseLayer::createSprite("Rank_Bg.png", TAG_NONE, ScreenCommon::at(background, 0.3f, 0.5f),
                                                background, 0);
    cellLabel(std::to_string(index + 1), ScreenCommon::at(badge, 0.5f, 0.5f), badge, 50);
    badge->setScale(ScreenCommon::heightScale(badge, 0.4f, size.height, "Rank_Bg.png"));

    eng::Label* name = cellLabel(own ? kPlayerText : row.name, { 0.6f * size.width, badge->getPositionY() },
                                 background, 26);
    // Centred at 0.6, the name keeps between 0.425 and 0.775 of the row.
    name->setWidth(0.35f * size.width);
    // Comes last, so the children scale along; only the width is fitted to the cell.
    ScreenCommon::fitWidth(background, cellSize.width, kBackground);
}
