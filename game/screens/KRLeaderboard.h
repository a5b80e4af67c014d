/*
 * Declares a layer that receives the server's replies, answers popup buttons and feeds its own
 * table, so no separate controller stands between them. A filter is a heading and a query string
 * handed together to one method, and the rows are held by value in vectors that belong to the
 * screen. The table interfaces are inherited privately, so outside code cannot treat the screen as
 * a table's data source or delegate.
 */
#pragma once

#include "game/screens/UserInfo.h"

#include "game/server/KRServerDelegate.h"

#include "game/core/BaseLayer.h"
#include "game/core/KRPopUpDelegate.h"

#include "engine/scene/Widget.h"
#include "engine/ui/TableView.h"

#include <string>
#include <vector>

// The ranking of the current month or year, opened over the pause screen: the
// player's own rank in a row of its own under a table of the ranked players,
// two filters and a close button that brings the pause screen's panel back.
class KRLeaderboard : public BaseLayer,
                      public KRServerDelegate,
                      public KRPopUpDelegate,
                      private eng::TableViewDataSource,
                      private eng::TableViewDelegate {
public:
    static KRLeaderboard* createScreen();

    void serverResponseCompletedWithData(int tag, picojson::object reply) override;
    void serverListenerResponseFaliure(int tag, std::string message) override;
    void serverResponseComplete(int tag) override;
    void okButtonAction(Popup_Type type) override;
    void cancelButtonAction(Popup_Type type) override;

    void onEnter() override;
    void onExit() override;
    void buttonCallback(eng::Ref* sender, eng::Widget::TouchEventType type);

    void setupUI();
    void addTableView(BaseSprite* panel);
    void addFilterButtons(BaseSprite* panel);
    void createYou();
    void setDataSource();

    enum Tag {
        TAG_CLOSE_BUTTON = 9700001,
        TAG_BOARD_PANEL = 9700002,
        TAG_THIS_YEAR = 9700008,
        TAG_THIS_MONTH = 9700009,
        TAG_PLAYER_ROW = 9700010,
        TAG_HEADING = 9700011,
        TAG_TITLE = 10021021,
    };
    static constexpr const char* kThisMonth = "THIS MONTH";
    static constexpr const char* kThisYear = "THIS YEAR";
    // The query brings its own question mark, so the address it is joined to must end before one.
    static constexpr const char* kMonthQuery = "?type=1";
    static constexpr const char* kYearQuery = "?type=2";

    std::vector<UserInfo> tableRows;
    std::vector<UserInfo> rankingRows;
    UserInfo playerInfo;
    eng::Size cellBaseSize;
    // Null until a table is assigned, so code that may run earlier has to check it.
    eng::TableView* tableView { nullptr };

protected:
    KRLeaderboard() = default;
    bool init() override;

private:
    void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;
    eng::Size tableCellSizeForIndex(eng::TableView* table, long idx) override;
    eng::TableViewCell* tableCellAtIndex(eng::TableView* table, long idx) override;
    long numberOfCellsInTableView(eng::TableView* table) override;
    eng::Size cellSizeForTable(eng::TableView* table) override;

    // Whether the request went out.
    bool requestRanking(const char* query);
    void showFilter(const char* heading, const char* query);
    void close();
    // Looked up by tag among the direct children on each call, so the result depends on the panel
    // being attached under TAG_BOARD_PANEL.
    eng::Node* panel() const { return getChildByTag(TAG_BOARD_PANEL); }
};
