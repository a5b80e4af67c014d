/*
 * Shows a ranking table for the month or the year, with the player's own row below it. Entering
 * the screen or choosing a filter sends a request; the reply fills rankingRows and playerInfo,
 * setDataSource copies the rows to tableRows, and the table then reads its cells from that copy.
 * The player's row is a sprite on the panel and not part of the table. Closing, or answering a
 * message popup, brings the pause panel back and removes the screen.
 */
#include "game/screens/KRLeaderboard.h"

#include "game/screens/KRUserCell.h"
#include "game/screens/PausePanel.h"
#include "game/screens/ScreenCommon.h"
#include "game/server/SignedInRequest.h"

#include "game/server/JsonReply.h"

#include "game/core/GameUtils.h"
#include "game/core/KRActivityIndicator.h"
#include "game/core/PopUpFlag.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

#include <optional>

namespace {

constexpr const char* kPanelImage = "popup_setting.png";
// Stands in the first field of the player's own record, where the records of the ranking list hold
// an empty string.
constexpr const char* kPlayerMarker = "0";
constexpr uint8_t kPlayerRowOpacity = 180;
constexpr int kTableZ = 123;
// A row is a quarter of the table's base height.
constexpr float kRowsPerBase = 4;

// One filter button: its art, tag, horizontal place as a share of the panel, and caption. The
// captions are the very texts showFilter puts in the heading.
struct Filter {
    const char* image;
    int tag;
    float x;
    const char* text;
};
constexpr Filter kFilters[] {
    { "ThisYear.png", KRLeaderboard::TAG_THIS_YEAR, 0.71f, KRLeaderboard::kThisYear },
    { "ThisMonth.png", KRLeaderboard::TAG_THIS_MONTH, 0.29f, KRLeaderboard::kThisMonth },
};
constexpr float kFilterY = 0.09f;
constexpr float kFilterWidth = 0.4f;

// A ranking record of the reply, or nothing when it lacks a name or an e-mail.
std::optional<UserInfo> rankingRecord(const JsonReply& entry)
{
    std::optional<std::string> name = entry.getString("name");
    std::optional<std::string> email = entry.getString("email");
    if (!name || !email)
        return std::nullopt;
    // The rank is left at 0, as a table row is given its index instead. The strings are moved out
    // of the optionals, which are not used again.
    return UserInfo { "", std::move(*name), std::move(*email), 0 };
}

} // namespace

KRLeaderboard* KRLeaderboard::createScreen()
{
    auto* board = new KRLeaderboard();
    return eng::autoreleaseIfInitialized(board, board->init());
}

bool KRLeaderboard::init()
{
    if (!BaseLayer::init())
        return false;
    setupUI();
    return true;
}

// Everything is sized in the panel's unscaled units first; the panel's own scale and its
// attachment to the screen come last. The heading starts as the month's, to match the request that
// onEnter sends.
void KRLeaderboard::setupUI()
{
    const eng::Size size = getContentSize();
    addTouchBlocker(TAG_BLOCKER, true);

    BaseSprite* board = createSprite(kPanelImage, TAG_BOARD_PANEL, { 0.5f * size.width, 0.475f * size.height }, nullptr,
                                     0);
    const eng::Size panelSize = board->getContentSize();
    const auto callback = [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonCallback(sender, type); };

    ScreenCommon::addCornerClose(board, TAG_CLOSE_BUTTON, callback);

    BaseSprite* title = createSprite("LeaderboardTitle.png", TAG_TITLE, ScreenCommon::at(board, 0.5f, 0.975f), board, 0);
    title->setScale(ScreenCommon::widthScale(title, 0.58f, panelSize.width, "LeaderboardTitle.png"));
    createTTFLabel(kThisMonth, ScreenCommon::at(board, 0.5f, 0.88f), { 0.5f, 0.5f }, board, ScreenCommon::kBrown,
                   ScreenCommon::kFont, 30, TAG_HEADING);

    addTableView(board);
    addFilterButtons(board);
    board->setScale(ScreenCommon::heightScale(board, 0.9f, size.height, kPanelImage));
    addChild(board);
}

void KRLeaderboard::addTableView(BaseSprite* board)
{
    const eng::Size panelSize = board->getContentSize();
    // Set before the table is created with this object as its data source, so that a question
    // about row sizes already has an answer. The view is a little wider than the cells, 0.93
    // against 0.9 of the panel, and equally high.
    cellBaseSize = { 0.9f * panelSize.width, 0.57f * panelSize.height };
    tableView = eng::TableView::create(this, { 0.93f * panelSize.width, 0.57f * panelSize.height });
    tableView->setDelegate(this);
    tableView->setAnchorPoint({ 0.5f, 0.5f });
    // Makes the position below apply to the centre anchor set above.
    tableView->setIgnoreAnchorPointForPosition(false);
    tableView->setPosition(ScreenCommon::at(board, 0.515f, 0.56f));
    tableView->setDirection(eng::ScrollView::Direction::VERTICAL);
    tableView->setVerticalFillOrder(eng::TableView::VerticalFillOrder::TOP_DOWN);
    tableView->setBounceEnabled(true);
    board->addChild(tableView, kTableZ);
}

void KRLeaderboard::addFilterButtons(BaseSprite* board)
{
    const eng::Size panelSize = board->getContentSize();
    const auto callback = [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonCallback(sender, type); };
    // Both filters take the scale that fits the THIS YEAR art.
    float scale = 1.0f;
    for (const Filter& filter : kFilters) {
        eng::Button* button = createButton(filter.image, filter.tag, ScreenCommon::at(board, filter.x, kFilterY), board,
                                           callback, 1.0f);
        // The order of kFilters matters here: THIS YEAR comes first, so its scale is known when
        // THIS MONTH is reached. Swapped round, the month's button would keep the initial 1.0.
        if (filter.tag == TAG_THIS_YEAR)
            scale = ScreenCommon::widthScale(button, kFilterWidth, panelSize.width, filter.image);
        button->setScale(scale);
        // The caption is a child of the button and shrinks with it, so its font size of 70 is in
        // the art's units and not the size seen on screen.
        createTTFLabel(filter.text, ScreenCommon::at(button, 0.5f, 0.5f), { 0.5f, 0.5f }, button,
                       ScreenCommon::kBrown, ScreenCommon::kFont, 70, TAG_HEADING);
    }
}

void KRLeaderboard::onEnter()
{
    BaseLayer::onEnter();
    GameUtils::popUpAnimation(this);
    // The result is not needed: the heading already names the month.
    requestRanking(kMonthQuery);
}

void KRLeaderboard::onExit()
{
    BaseLayer::onExit();
    ScreenCommon::releaseServer(this);
}

// True when the request was taken on, which showFilter relies on before it changes the heading.
// The ranking itself arrives later in serverResponseCompletedWithData.
bool KRLeaderboard::requestRanking(const char* query)
{
    return SignedInRequest::get(this, this, query, REQ_GET_LEADERBOARD);
}

void KRLeaderboard::buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type)
{
    PopUpFlag::lower();
    // Empty for everything but a button's release, and an empty optional matches none of the tags
    // below.
    const std::optional<int> tag = releasedButtonTag(sender, type);
    if (tag == TAG_THIS_MONTH)
        showFilter(kThisMonth, kMonthQuery);
    else if (tag == TAG_THIS_YEAR)
        showFilter(kThisYear, kYearQuery);
    else if (tag == TAG_CLOSE_BUTTON)
        close();
}

// The request is the last of the three conditions, so choosing the filter already shown, or having
// no heading to change, sends nothing. The heading changes as soon as the request is taken on,
// before its reply is in.
void KRLeaderboard::showFilter(const char* heading, const char* query)
{
    auto* label = panel() ? panel()->getChildByTag<eng::Label>(TAG_HEADING) : nullptr;
    // The heading names the rows shown: a ranking not asked for leaves it as it is.
    if (!label || label->getString() == heading || !requestRanking(query))
        return;
    label->setString(heading);
}

// The pause panel is shown while this screen still exists and is in the tree; removal may destroy
// the screen and so has to be the last step.
void KRLeaderboard::close()
{
    PausePanel::show(this);
    PopUpFlag::lower();
    removeFromParent();
}

void KRLeaderboard::serverResponseCompletedWithData(int tag, picojson::object reply)
{
    // Comes before the tag check, so the spinner also stops for a reply this screen does not use.
    KRActivityIndicator::stopAnimating(this);
    if (tag != REQ_GET_LEADERBOARD)
        return;
    const JsonReply data(reply);
    // Rows are gathered here, apart from tableRows, so the table's source does not change while
    // the reply is being read.
    rankingRows.clear();
    if (std::optional<JsonReply> own = data.getObject("currentUserRankData")) {
        std::optional<std::string> name = own->getString("name");
        std::optional<std::string> email = own->getString("email");
        std::optional<int> rank = own->getInt("rank");
        // All three values are required. If one is missing, playerInfo and the row made from an
        // earlier reply stay as they were.
        if (name && email && rank) {
            // Filled before createYou, which prints the rank from it, and before the reload, which
            // hands it to each cell.
            playerInfo = UserInfo { kPlayerMarker, std::move(*name), std::move(*email), *rank };
            createYou();
        }
    }
    // A missing list counts as an empty one. Elements that are not objects or lack a name or an
    // e-mail are left out, and the ones after them move up: of three elements with a faulty
    // second, the third becomes row 1.
    if (const picojson::array* list = data.getArray("rankingLst"))
        for (const picojson::value& element : *list)
            if (std::optional<JsonReply> entry = JsonReply::asObject(element))
                if (std::optional<UserInfo> record = rankingRecord(*entry))
                    rankingRows.push_back(std::move(*record));
    if (rankingRows.empty())
        return;
    // The copy has to precede the reload, because the table asks for its count and cells from
    // tableRows.
    setDataSource();
    tableView->reloadData();
}

// Builds the row from playerInfo, which has to be filled beforehand. The board is already scaled
// by now, but its content size is still in the units of its other children, so the same kind of
// shares work here as in setupUI.
void KRLeaderboard::createYou()
{
    eng::Node* board = panel();
    if (!board)
        return;
    // Every reply that carries the player's rank makes the row anew.
    board->removeChildByTag(TAG_PLAYER_ROW);
    const eng::Size panelSize = board->getContentSize();
    BaseSprite* row = createSprite("My_Score.png", TAG_PLAYER_ROW, ScreenCommon::at(board, 0.5f, 0.21f), board, 0);
    row->setOpacity(kPlayerRowOpacity);
    const eng::Size rowSize = row->getContentSize();

    BaseSprite* face = createSprite("Miner_Face.png", -1, ScreenCommon::at(row, 0.12f, 0.5f), row, 0);
    face->setScale(ScreenCommon::heightScale(face, 0.85f, rowSize.height, "Miner_Face.png"));
    BaseSprite* badge = createSprite("Rank_Bg.png", -1, ScreenCommon::at(row, 0.3f, 0.5f), row, 0);
    createTTFLabelWithoutBoundry(std::to_string(playerInfo.rank), ScreenCommon::at(badge, 0.5f, 0.5f), { 0.5f, 0.5f },
                                 badge, eng::Color3B::WHITE, ScreenCommon::kFont, 50, -1);
    // Scaled after the number was attached, so the number shrinks together with its badge.
    badge->setScale(ScreenCommon::heightScale(badge, 0.4f, rowSize.height, "Rank_Bg.png"));
    eng::Label* you = createTTFLabel(KRUserCell::kPlayerText, { 0.6f * rowSize.width, badge->getPositionY() },
                                     { 0.5f, 0.5f }, row, ScreenCommon::kBrown, ScreenCommon::kFont, 35, -1);
    // Centred at 0.6 of the row and 0.35 wide, the text takes the span from 0.425 to 0.775: in a
    // row 400 wide, from 170 to 310.
    you->setWidth(0.35f * rowSize.width);
    // Fits the finished row to 0.915 of the panel's width, with face, badge and text scaled along.
    row->setScale(ScreenCommon::widthScale(row, 0.915f, panelSize.width, "My_Score.png"));
}

// Copies and does not move, so rankingRows keeps its contents until the next reply clears it.
void KRLeaderboard::setDataSource()
{
    tableRows = rankingRows;
}

void KRLeaderboard::serverListenerResponseFaliure(int, std::string message)
{
    KRActivityIndicator::stopAnimating(this);
    ScreenCommon::showMessage(this, this, message);
}

void KRLeaderboard::serverResponseComplete(int)
{
    KRActivityIndicator::stopAnimating(this);
}

void KRLeaderboard::okButtonAction(Popup_Type type)
{
    // The type is also the popup's tag. A repeated answer finds no popup and stops here, so the
    // pause panel is not shown a second time.
    if (!getChildByTag(type))
        return;
    removeChildByTag(type);
    PausePanel::show(this);
    removeFromParent();
}

// There is nothing to decide in the popup, so cancelling it leaves the screen just as OK does.
void KRLeaderboard::cancelButtonAction(Popup_Type type)
{
    okButtonAction(type);
}

// Rows are for reading only; a tap on one does nothing.
void KRLeaderboard::tableCellTouched(eng::TableView*, eng::TableViewCell*) { }

// The index is ignored because all rows are equally high.
eng::Size KRLeaderboard::tableCellSizeForIndex(eng::TableView* table, long)
{
    return cellSizeForTable(table);
}

// On a panel of 600 by 800 the base is 540 by 456, so a row is 540 by 114 and four of them fill
// the view exactly.
eng::Size KRLeaderboard::cellSizeForTable(eng::TableView*)
{
    return { cellBaseSize.width, cellBaseSize.height / kRowsPerBase };
}

// Makes a new cell on each call and reuses none. An index outside the rows yields a blank cell, so
// the table gets a cell object either way.
eng::TableViewCell* KRLeaderboard::tableCellAtIndex(eng::TableView* table, long idx)
{
    KRUserCell* cell = KRUserCell::createCell();
    if (idx < 0 || static_cast<std::size_t>(idx) >= tableRows.size())
        return cell;
    // Uses the size that tableCellSizeForIndex reports, so the contents match the slot the table
    // reserves for them.
    cell->createSingleUser(static_cast<int>(idx), cellSizeForTable(table), tableRows[static_cast<std::size_t>(idx)],
                           playerInfo);
    cell->setTag(static_cast<int>(idx));
    return cell;
}

// Counts the same vector that tableCellAtIndex reads, so the two agree; it is zero until a reply
// has brought rows.
long KRLeaderboard::numberOfCellsInTableView(eng::TableView*)
{
    return static_cast<long>(tableRows.size());
}
