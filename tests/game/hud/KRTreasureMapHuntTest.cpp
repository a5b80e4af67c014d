/*
 * These tests drive the treasure map popup through the stored piece counts, the claim request and
 * the pieces' slide-in moves. A test usually stores five counts, opens the map in the town or the
 * mine, taps the collect button and answers the faked request by hand, then compares the stored
 * counts with what the map shows. The counts travel through KRGameState, so they must be stored
 * before the map is created. A successful claim rebuilds the map's contents, so pieces and buttons
 * are looked up afresh after an answer.
 */
#include "HudPopupFixture.h"

#include "game/hud/KRTreasureMapHunt.h"

#include "game/core/KRGameState.h"
#include "game/core/PopupResult.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

#include <array>
#include <climits>

namespace {

using hudtest::HudPopupFixture;
using T = KRTreasureMapHunt;
using hudtest::kFrame;

using Counts = std::array<int, 5>; // TL, BL, M, TR, BR

const char* const kClaimed = "Your treasure will be in your Raven wallet soon!";
const char* const kFindAll = "Find all 5 map pieces and you can claim your treasure in your Raven wallet!";

class KRTreasureMapHuntTest : public HudPopupFixture {
protected:
    // A wallet address is present from the start so that claims get as far as sending a request.
    // The test of refused claims clears it on purpose.
    KRTreasureMapHuntTest() { KRPlayerProfileData::getInstance()->setPlayerwalletAddress("RKx9wallet"); }

    // The order TL, BL, M, TR, BR is shared by store(), stored() and shownPieces(). Index 2 is
    // therefore the middle piece in each of them, and { 2, 1, 1, 0, 3 } means that TR is the
    // missing one.
    static void store(Counts counts)
    {
        KRGameState::setTL_MapCount(counts[0]);
        KRGameState::setBL_MapCount(counts[1]);
        KRGameState::setM_MapCount(counts[2]);
        KRGameState::setTR_MapCount(counts[3]);
        KRGameState::setBR_MapCount(counts[4]);
    }
    static Counts stored()
    {
        return { KRGameState::getTL_MapCount(), KRGameState::getBL_MapCount(), KRGameState::getM_MapCount(),
                 KRGameState::getTR_MapCount(), KRGameState::getBR_MapCount() };
    }
    // Counts and scene type are written before create(), because the map takes them from shared
    // state and not from arguments. The delegate is set after opening and records the result calls
    // in sceneLayer->calls.
    T* openMap(Counts counts, int sceneType = SCENE_TOWN)
    {
        store(counts);
        WBXAppManager::sharedInstance()->currentScene = sceneType;
        map = open(T::create());
        map->setTreasureMapHuntDelegate(sceneLayer);
        return map;
    }

    // Searches depth first and tests a child before its descendants, so the first match in that
    // order wins. The root's own name is not compared, and nullptr means that nothing below it
    // matched.
    static eng::Node* findNamed(eng::Node* root, const std::string& name)
    {
        for (eng::Node* child : root->getChildren()) {
            if (child->getName() == name)
                return child;
            if (eng::Node* found = findNamed(child, name))
                return found;
        }
        return nullptr;
    }
    eng::Node* layer(const char* name) const { return findNamed(map, name); }
    // Searches again on every call, since a claim replaces the node tree and a button pointer kept
    // from before would be stale. It gives null where the map offers no claim, as in the mine.
    eng::Node* collectButton() const { return find(map, T::TAG_MAP_COLLECT); }
    // What each piece shows: its count label, or "-" when it is hidden.
    std::vector<std::string> shownPieces() const
    {
        std::vector<std::string> shown;
        for (const mapPieceInfo& piece : map->pieces())
            shown.push_back(piece.piece->isVisible() ? piece.countLabel->getString() : "-");
        return shown;
    }
    // A failed ASSERT leaves this function only, not the test that called it, so a missing button
    // also shows up in the expectations that follow the call.
    void claim()
    {
        ASSERT_NE(collectButton(), nullptr);
        tap(collectButton());
    }

    T* map { nullptr };
};

TEST_F(KRTreasureMapHuntTest, TheCountsDecideThePiecesAndTheMessage)
{
    openMap({ 2, 1, 1, 0, 3 });
    EXPECT_EQ(shownPieces(), (std::vector<std::string> { "X2", "X1", "X1", "-", "X3" }));
    EXPECT_FALSE(map->allPiecesFound());
    EXPECT_TRUE(layer(T::kMissingName)->isVisible());
    EXPECT_FALSE(layer(T::kAllFoundName)->isVisible());
    EXPECT_TRUE(showsText(layer(T::kMissingName), kFindAll));
    // Passes both when no button exists and when its parent layer is hidden. The null test must
    // come first, as it guards the getParent() call.
    EXPECT_FALSE(collectButton() && collectButton()->getParent()->isVisible());
    map->removeFromParent();

    // A negative count hides its piece without counting as missing.
    openMap({ 1, 1, -1, 1, 1 });
    EXPECT_EQ(shownPieces(), (std::vector<std::string> { "X1", "X1", "-", "X1", "X1" }));
    EXPECT_TRUE(map->allPiecesFound());
}

// A stored count at the bottom of the int range is one the claim cannot lower further.
TEST_F(KRTreasureMapHuntTest, AClaimOverTheLowestStoredCountSaturates)
{
    openMap({ 1, INT_MIN, 2, 1, 1 });
    ASSERT_TRUE(map->allPiecesFound());
    claim();
    answerLast(R"({"statusCode":200,"msg":"Request submitted"})");
    // The four ordinary counts drop by one, so 1 becomes 0 and 2 becomes 1. INT_MIN stays as it
    // is, because subtracting one from it would overflow a signed int, which is undefined
    // behaviour.
    EXPECT_EQ(stored(), (Counts { 0, INT_MIN, 1, 0, 0 }));
}

TEST_F(KRTreasureMapHuntTest, WithEveryPieceTheTownOffersTheClaimAndTheMineSaysToLeave)
{
    openMap({ 1, 1, 1, 1, 1 });
    eng::Node* found = layer(T::kAllFoundName);
    EXPECT_TRUE(found->isVisible());
    EXPECT_FALSE(layer(T::kMissingName)->isVisible());
    EXPECT_EQ(shownTexts(found),
              (std::vector<std::string> { "Congratulations!!!", "You Have Collected All The Map Pieces" }));
    ASSERT_NE(collectButton(), nullptr);
    // Being a child of the all-found layer, the button is shown and hidden together with that
    // layer.
    EXPECT_EQ(collectButton()->getParent(), found);
    map->removeFromParent();

    // The same counts with another scene type: the mine adds a third line of text and leaves out
    // the button.
    openMap({ 1, 1, 1, 1, 1 }, SCENE_MINE);
    EXPECT_EQ(shownTexts(layer(T::kAllFoundName)),
              (std::vector<std::string> { "Congratulations!!!", "You Have Collected All The Map Pieces",
                                          "Please Exit the mine to collect treasure." }));
    EXPECT_EQ(collectButton(), nullptr);
}

TEST_F(KRTreasureMapHuntTest, AClaimTakesOneOfEachPieceRebuildsTheMapAndTellsTheOpener)
{
    openMap({ 1, 1, 1, 1, 1 });
    claim();
    ASSERT_EQ(http->requests().size(), 1u);
    EXPECT_EQ(http->requests()[0].getMethod(), eng::HttpMethod::Post);
    EXPECT_EQ(lastUrl(), servertest::kServerUrl + "/v1/map-withdraw-request");
    EXPECT_EQ(lastBody(), "{}");
    // The map stays busy from the request until its answer. The counts are checked after the
    // answer, which is when a successful claim has lowered them.
    EXPECT_TRUE(isBusy(map));

    answerLast(R"({"statusCode":200,"msg":"Request submitted"})");
    EXPECT_FALSE(isBusy(map));
    EXPECT_EQ(stored(), (Counts { 0, 0, 0, 0, 0 }));
    // Pieces with a count of 0 are hidden but stay in the list, so the indices keep their meaning
    // after the rebuild.
    EXPECT_EQ(map->pieces().size(), 5u);
    EXPECT_EQ(shownPieces(), (std::vector<std::string> { "-", "-", "-", "-", "-" }));
    EXPECT_TRUE(layer(T::kMissingName)->isVisible());
    EXPECT_EQ(sceneLayer->calls, (std::vector<std::string> { "treasure " + std::to_string(POPUP_RESULT_UPDATED) }));
    ASSERT_NE(messageOn(map), nullptr);
    EXPECT_TRUE(showsText(messageOn(map), kClaimed));
    dismissMessage(map);

    // One map layer only, the new one.
    int maps = 0;
    // Map layers sit two levels below the popup. Each matching grandchild adds one, so an old
    // layer left behind by the rebuild would give 2.
    for (eng::Node* child : map->getChildren())
        for (eng::Node* grandchild : child->getChildren())
            maps += grandchild->getName() == T::kCollectedMapName;
    EXPECT_EQ(maps, 1);
}

TEST_F(KRTreasureMapHuntTest, WithTwoOfEveryPieceTheClaimCanBeMadeAgain)
{
    // One claim lowers { 2, 2, 2, 2, 3 } to { 1, 1, 1, 1, 2 }, which is still a full set, so the
    // rebuilt map has to offer the button again.
    openMap({ 2, 2, 2, 2, 3 });
    claim();
    answerLast(R"({"statusCode":200})");
    EXPECT_EQ(stored(), (Counts { 1, 1, 1, 1, 2 }));
    EXPECT_EQ(shownPieces(), (std::vector<std::string> { "X1", "X1", "X1", "X1", "X2" }));
    dismissMessage(map);
    settle();
    EXPECT_NE(collectButton(), nullptr);
}

// Three refusals in a row: no wallet gives a message without a request, no token gives neither,
// and a 400 reply shows the server's own text. The counts checked at the end cover all three
// attempts.
TEST_F(KRTreasureMapHuntTest, NoWalletNoTokenOrAFailureTakesNoPieceAway)
{
    openMap({ 1, 1, 1, 1, 1 });
    KRPlayerProfileData::getInstance()->setPlayerwalletAddress("");
    claim();
    EXPECT_TRUE(http->requests().empty());
    ASSERT_NE(messageOn(map), nullptr);
    EXPECT_TRUE(showsText(messageOn(map), "Please add wallet address before Withdrawal Request.\n Pause screen > "
                                          "Settings Screen > add Wallet."));
    dismissMessage(map);

    KRPlayerProfileData::getInstance()->setPlayerwalletAddress("RKx9wallet");
    KRPlayerProfileData::getInstance()->setPlayerAuthToken("");
    claim();
    EXPECT_TRUE(http->requests().empty());
    EXPECT_EQ(messageOn(map), nullptr);
    EXPECT_FALSE(isBusy(map));

    KRPlayerProfileData::getInstance()->setPlayerAuthToken(hudtest::kToken);
    claim();
    answerLast(R"({"statusCode":400,"msg":"Wallet not verified"})");
    EXPECT_FALSE(isBusy(map));
    EXPECT_EQ(stored(), (Counts { 1, 1, 1, 1, 1 }));
    ASSERT_NE(messageOn(map), nullptr);
    EXPECT_TRUE(showsText(messageOn(map), "Wallet not verified"));
    EXPECT_TRUE(sceneLayer->calls.empty());
}

TEST_F(KRTreasureMapHuntTest, ThePiecesSlideIntoTheirOutlinesAfterAPause)
{
    store({ 1, 2, 0, 1, 1 });
    // Added to the layer directly and not through openMap(), so that the test itself steps the
    // clock from the moment the map appears.
    map = keep(T::create());
    sceneLayer->ui->addChild(map, 500);
    std::vector<eng::Vec2> starts;
    for (const mapPieceInfo& piece : map->pieces())
        starts.push_back(piece.piece->getPosition());
    // The checkpoints add up: nothing has moved at 0.55 s, the first piece has left its start by
    // 1.05 s, and by 1.65 s the tagged action is gone and the pieces are in place.
    director().advance(0.55f, kFrame);
    for (std::size_t i = 0; i < starts.size(); ++i)
        EXPECT_EQ(map->pieces()[i].piece->getPosition(), starts[i]) << i;
    director().advance(0.5f, kFrame);
    EXPECT_NE(map->pieces()[0].piece->getPosition(), starts[0]);
    director().advance(0.6f, kFrame);
    EXPECT_EQ(map->getActionByTag(T::TAG_PIECE_ANIMATION), nullptr);
    for (const mapPieceInfo& piece : map->pieces()) {
        // fitX and fitY are fractions of the parent's size, so a fitX of 0.25 in a parent 400 wide
        // would put the piece at x = 100.
        const eng::Size area = piece.piece->getParent()->getContentSize();
        EXPECT_FLOAT_EQ(piece.piece->getPositionX(), piece.fitX * area.width);
        EXPECT_FLOAT_EQ(piece.piece->getPositionY(), piece.fitY * area.height);
    }
}

TEST_F(KRTreasureMapHuntTest, ClaimsWhileThePiecesStillSlideLeaveNoMoveOnAFreedMap)
{
    openMap({ 3, 3, 3, 3, 3 });
    // Opened again so that the claim lands inside the first 1.6 s.
    map->removeFromParent();
    store({ 3, 3, 3, 3, 3 });
    map = keep(T::create());
    map->setTreasureMapHuntDelegate(sceneLayer);
    sceneLayer->ui->addChild(map, 500);
    director().advance(0.8f, kFrame);
    // Calling the method directly puts two claims in flight at once, which taps under the busy
    // indicator would not. They are answered one after the other, and each takes one of every
    // piece: 3, then 2, then 1.
    map->collectReward();
    map->collectReward();
    // A piece of the first map, caught halfway.
    const eng::RefPtr<eng::Node> oldPiece(map->pieces()[0].piece);
    // The reference to the old piece must be taken before this answer, which rebuilds the map. It
    // keeps the node alive so that its position can still be read afterwards.
    answer(0, R"({"statusCode":200})");
    const eng::Vec2 leftAt = oldPiece->getPosition();
    frames(3);
    answer(1, R"({"statusCode":200})");
    EXPECT_EQ(stored(), (Counts { 1, 1, 1, 1, 1 }));
    director().advance(2.0f, kFrame);
    // The removed map's moves stopped with it.
    EXPECT_FALSE(oldPiece->isRunning());
    EXPECT_EQ(oldPiece->getPosition(), leftAt);
    for (const mapPieceInfo& piece : map->pieces()) {
        const eng::Size area = piece.piece->getParent()->getContentSize();
        EXPECT_FLOAT_EQ(piece.piece->getPositionX(), piece.fitX * area.width);
    }
    EXPECT_EQ(sceneLayer->calls.size(), 2u);
}

TEST_F(KRTreasureMapHuntTest, OnlyTheCrossClosesAndClearsTheBlock)
{
    openMap({ 1, 0, 0, 0, 0 });
    // The plays are counted from here, so clicks made while opening the map do not matter.
    const int clicks = plays(SOUND_BUTTON_CLICK);
    tap(map->pieces()[0].piece);
    EXPECT_EQ(plays(SOUND_BUTTON_CLICK), clicks + 1);
    EXPECT_TRUE(popUpOpen());
    EXPECT_EQ(map->getParent(), sceneLayer->ui);
    tap(find(map, TAG_POPUP_OK));
    EXPECT_FALSE(popUpOpen());
    EXPECT_EQ(map->getParent(), nullptr);
}

} // namespace
