/*
 * Reads the reward page back from its nodes: ten drawn table rows, the texts around them and the
 * measures of the panel and its scroll view. The fixture sets the maker's name, opens the page and
 * keeps the scroll view that the helpers search. Expected positions are worked out as shares of
 * the inner container, so they hold for whatever size the page takes.
 */
#include "InfoScreenFixture.h"

#include "game/screens/InfoLinks.h"
#include "game/screens/KRRewardInfo.h"

#include "engine/ui/DrawNode.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class KRRewardInfoTest : public InfoScreenFixture {
protected:
    KRRewardInfoTest()
    {
        // Set before the page is created, because the footnote contains the name.
        settings->setLink(InfoLinks::kCompanyName, "Example Games Ltd");
        screen = open(KRRewardInfo::createScreen());
        // Searches the panel's direct children only; if there were several scroll views, the last
        // would be kept.
        for (eng::Node* child : screen->panel->getChildren())
            if (auto* found = dynamic_cast<eng::ScrollView*>(child))
                view = found;
    }

    // Returns the labels in child order. The table test relies on that order twice: to pair each
    // rank with its share and to get from a text back to its label.
    std::vector<eng::Label*> labels() const
    {
        std::vector<eng::Label*> found;
        for (eng::Node* child : view->getChildren())
            if (auto* label = dynamic_cast<eng::Label*>(child))
                found.push_back(label);
        return found;
    }

    KRRewardInfo* screen { nullptr };
    eng::ScrollView* view { nullptr };
};

TEST_F(KRRewardInfoTest, TheTableHasTenTouchingRowsWithTheSharesAsWritten)
{
    ASSERT_NE(view, nullptr);
    const eng::Size inner = view->getInnerContainerSize();
    std::vector<eng::DrawNode*> rows;
    for (eng::Node* child : view->getChildren())
        if (auto* row = dynamic_cast<eng::DrawNode*>(child))
            rows.push_back(row);
    ASSERT_EQ(rows.size(), 10u);

    // Compared letter by letter, so "15%" and "5.0%" must keep their different forms. The ten
    // shares add up to 100.
    const char* const expected[][2] {
        { "1st", "21.7%" }, { "2nd", "16.7%" }, { "3rd", "15%" }, { "4th", "11.7%" }, { "5th", "10%" },
        { "6th", "8.3%" },  { "7th", "6.7%" },  { "8th", "5.0%" }, { "9th", "3.3%" }, { "10th", "1.6%" },
    };
    std::vector<std::string> texts;
    for (eng::Label* label : labels())
        texts.push_back(label->getString());
    for (std::size_t row = 0; row < rows.size(); ++row) {
        SCOPED_TRACE(row);
        // Row 0 starts at 0.52 of the height and row 9 at 0.16. Each row is 0.04 high, so one ends
        // where the next begins.
        const float top = (0.52f - 0.04f * static_cast<float>(row)) * inner.height;
        const auto& shapes = rows[row]->getShapes();
        ASSERT_EQ(shapes.size(), 2u);
        // The divider, then the box with its transparent inside.
        EXPECT_EQ(shapes[0].kind, eng::DrawNode::Shape::Kind::Line);
        EXPECT_NEAR(shapes[0].points[0].x, 0.5f * inner.width, 0.01f);
        const auto& box = shapes[1].points;
        // Asserted before the corners are used. Corner 0 is the top left, corner 1 the top right,
        // and corner 2 lies on the lower edge.
        ASSERT_EQ(box.size(), 4u);
        EXPECT_NEAR(box[0].x, 0.1f * inner.width, 0.01f);
        EXPECT_NEAR(box[0].y, top, 0.01f);
        EXPECT_NEAR(box[1].x - box[0].x, 0.8f * inner.width, 0.01f);
        EXPECT_NEAR(box[0].y - box[2].y, 0.04f * inner.height, 0.01f);
        EXPECT_EQ(shapes[1].fillColor.a, 0);
        EXPECT_FLOAT_EQ(shapes[1].borderWidth, 1);
        EXPECT_FLOAT_EQ(rows[row]->getLineWidth(), 2);
        // Each rank and share is centred in its half of the row.
        const auto rank = std::find(texts.begin(), texts.end(), expected[row][0]);
        ASSERT_NE(rank, texts.end());
        // The share has to be the very next label after its rank; this makes sure there is one
        // before it is read.
        ASSERT_NE(rank + 1, texts.end());
        EXPECT_EQ(*(rank + 1), expected[row][1]);
        // The index carries over because both lists come from the same children in the same order.
        eng::Label* rankLabel = labels()[rank - texts.begin()];
        EXPECT_NEAR(rankLabel->getPosition().y, top - 0.02f * inner.height, 0.01f);
        // The box runs from 0.1 to 0.9 of the width with the divider at 0.5, so the middle of the
        // left half is 0.3.
        EXPECT_NEAR(rankLabel->getPosition().x, 0.3f * inner.width, 0.01f);
    }
}

TEST_F(KRRewardInfoTest, TheTextsAreTheirOwnAndTheContentOpensAtItsHeading)
{
    std::vector<std::string> texts;
    for (eng::Label* label : labels())
        texts.push_back(label->getString());
    // Also makes front and back valid below.
    ASSERT_GE(texts.size(), 8u);
    EXPECT_EQ(texts.front(), "Monthly Leaderboard Reward");
    const auto contains = [&](const std::string& part) {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& text) { return text.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(contains("how many satoshi\u2019s the player has won"));
    EXPECT_TRUE(contains("the following month\u2019s reward allocation."));
    // The name is set without a full stop; the one after "Ltd" comes from the page.
    EXPECT_EQ(texts.back(), "* Apple is not a sponsor of any rewards or sweepstakes offered by Example Games Ltd. *");
    EXPECT_NEAR(labels().back()->getPosition().y, 0.06f * view->getInnerContainerSize().height, 0.01f);
    for (eng::Label* label : labels())
        EXPECT_EQ(label->getTag(), -1);

    EXPECT_FLOAT_EQ(view->getScrolledPercentVertical(), 0);
    EXPECT_EQ(view->getAnchorPoint(), eng::Vec2(0.5f, 0));
    // The content is three panels high and its window 0.65 of one, so most of it is reached by
    // scrolling.
    EXPECT_FLOAT_EQ(view->getInnerContainerSize().height, 3 * screen->panel->getContentSize().height);
    EXPECT_FLOAT_EQ(view->getContentSize().height, 0.65f * screen->panel->getContentSize().height);
    // Centred on the window, 0.95 of its height, and with no panel tag for the pause screen to find.
    EXPECT_EQ(screen->panel->getPosition(), eng::Vec2(0.5f * kWinWidth, 0.5f * kWinHeight));
    EXPECT_FLOAT_EQ(screen->panel->getScale() * screen->panel->getContentSize().height, 0.95f * kWinHeight);
    EXPECT_EQ(screen->getChildByTag(TAG_PANEL), nullptr);
}

TEST_F(KRRewardInfoTest, WithoutAMakersNameTheFootnoteIsEmpty)
{
    // The constructor's page was built with the name, so a second page is opened after the change
    // and the scroll view pointer is moved to it; the label helper reads through that pointer.
    settings->setLink(InfoLinks::kCompanyName, "");
    screen = open(KRRewardInfo::createScreen());
    for (eng::Node* child : screen->panel->getChildren())
        if (auto* found = dynamic_cast<eng::ScrollView*>(child))
            view = found;
    ASSERT_FALSE(labels().empty());
    EXPECT_EQ(labels().back()->getString(), "");
}

// Unlike on the link screens, closing must not touch the flag. Both values are tried, since one
// alone would not tell leaving it from setting it to that value.
TEST_F(KRRewardInfoTest, CloseLeavesThePopUpFlagAsItWas)
{
    for (const bool flag : { true, false }) {
        SCOPED_TRACE(flag);
        // The first pass closes the constructor's page, so the second needs a new one.
        KRRewardInfo* page = flag ? screen : open(KRRewardInfo::createScreen());
        // Keeps the page alive past its removal from the scene, for the getParent check; released
        // at the end of the pass.
        page->retain();
        MineDataManager::getInstance()->isPopUpOpen = flag;
        const int clicks = plays(SOUND_BUTTON_CLICK);
        // Paused so that the resume on closing can be seen.
        director().pause();
        tap(centreOf(find(page, TAG_CLOSE)));
        EXPECT_EQ(plays(SOUND_BUTTON_CLICK), clicks + 1);
        EXPECT_EQ(MineDataManager::getInstance()->isPopUpOpen, flag);
        EXPECT_FALSE(director().isPaused());
        EXPECT_EQ(page->getParent(), nullptr);
        page->release();
    }
}

} // namespace
