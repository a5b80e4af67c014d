#include "PlayerMoves.h"

#include "game/town/KRAuthenticationScene.h"

#include "game/server/KRLoginPopUp.h"

#include "tests/support/NodeSearch.h"

#include "game/mine/GroundTile.h"
#include "game/mine/KRGamePlay.h"
#include "game/mine/MineGrid.h"

#include "game/core/BaseSprite.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Widget.h"
#include "engine/ui/Button.h"
#include "tests/support/SceneHelpers.h"

#include <algorithm>
#include <array>

namespace apptest {

namespace {

using Town = KRAuthenticationScene;

// The street is about two windows wide: a walk from one end to the other takes some 10 s.
constexpr int kWalkFrames = 900;
// A miner who has not moved for this long is held by a popup or the end of the street.
constexpr int kStillFrames = 8;
// What is in front: the last few of the shown widgets in drawing order.
constexpr int kFrontTargets = 3;
// Six swings of 0.8 s dig a tile; the reply may take a little longer.
constexpr int kDigFrames = 330;
// A climb or a walk along a row pauses between tiles.
constexpr int kClimbStillFrames = 60;
constexpr int kMineWalkFramesMin = 20;
constexpr int kMineWalkFramesMax = 150;
constexpr int kSettleFrames = 3;
constexpr const char* kEmail = "digger@mine.example";
constexpr const char* kPassword = "Secret-Passw0rd";

constexpr std::array<const char*, 4> kBuildings { Town::kCaravanName, Town::kShopName, Town::kJobBoardName,
                                                  Town::kMineFrontName };
constexpr std::array<const char*, 4> kMineArrows { "left", "right", "up", "down" };

eng::Scene* running()
{
    return eng::Director::getInstance().getRunningScene();
}

Town* shownTown()
{
    eng::Scene* scene = running();
    return scene ? scene->getChildByName<Town>(Town::kLayerName) : nullptr;
}

KRGamePlay* shownMine()
{
    eng::Scene* scene = running();
    if (!scene)
        return nullptr;
    for (eng::Node* child : scene->getChildren())
        if (auto* play = dynamic_cast<KRGamePlay*>(child))
            return play;
    return nullptr;
}

eng::Vec2 centreInWindow(const eng::Node* node)
{
    return test::centreOf(node);
}

} // namespace

PlayerMoves::PlayerMoves(Frame frame, Uniform uniform, Type type, int touchId)
    : m_frame(std::move(frame))
    , m_uniform(std::move(uniform))
    , m_type(std::move(type))
    , m_touchId(touchId)
{
}

void PlayerMoves::collectTargets(eng::Node* node, std::vector<eng::Vec2>& targets)
{
    if (!node->isVisible())
        return;
    if (auto* widget = dynamic_cast<eng::Widget*>(node); widget && widget->isEnabled() && widget->isTouchEnabled())
        targets.push_back(centreInWindow(widget));
    // In drawing order, so that the last ones are those in front.
    std::vector<eng::Node*> children = node->getChildren();
    std::stable_sort(children.begin(), children.end(),
                     [](const eng::Node* a, const eng::Node* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
    for (eng::Node* child : children)
        if (child)
            collectTargets(child, targets);
}

void PlayerMoves::hold(eng::Vec2 at, int maxFrames, const std::function<bool()>& done)
{
    eng::TouchDispatcher& touches = eng::Director::getInstance().getTouchDispatcher();
    touches.touchBegan(m_touchId, at);
    for (int i = 0; i < maxFrames && !done(); ++i)
        m_frame();
    touches.touchEnded(m_touchId, at);
    m_frame();
}

void PlayerMoves::tap(eng::Vec2 at)
{
    hold(at, 1, [] { return false; });
}

void PlayerMoves::tapWithin(eng::Node& node)
{
    std::vector<eng::Vec2> targets;
    collectTargets(&node, targets);
    if (!targets.empty())
        tap(targets[static_cast<std::size_t>(m_uniform(0, static_cast<int>(targets.size()) - 1))]);
}

bool PlayerMoves::signIn(eng::Node& shown)
{
    eng::Node* email = test::findByTag(&shown, TAG_LOGIN_EMAIL);
    if (!dynamic_cast<KRLoginPopUp*>(&shown) || !email || !email->isVisible())
        return false;
    ++m_signIns;
    // Each frame may bring a reply that replaces the popup or its form: every piece is
    // looked up again before it is touched, and the form is left when it is gone.
    const eng::RefPtr<eng::Node> popup(&shown);
    for (const auto& [tag, text] : { std::pair { TAG_LOGIN_EMAIL, kEmail }, std::pair { TAG_LOGIN_PASSWORD, kPassword },
                                     std::pair { TAG_LOGIN_LOGIN, "" } }) {
        eng::Node* piece = popup->getParent() ? test::findByTag(popup.get(), tag) : nullptr;
        if (!piece)
            return true;
        tap(centreInWindow(piece));
        if (*text)
            m_type(text);
    }
    return true;
}

void PlayerMoves::tapInFront()
{
    std::vector<eng::Vec2> targets;
    if (eng::Scene* scene = running())
        collectTargets(scene, targets);
    const int count = static_cast<int>(targets.size());
    if (count > 0)
        tap(targets[static_cast<std::size_t>(m_uniform(std::max(0, count - kFrontTargets), count - 1))]);
}

eng::Node* PlayerMoves::screenOverStreet(Town& town)
{
    // The one drawn last: the highest z, the later of equals.
    eng::Node* over = nullptr;
    for (eng::Node* child : town.getUiLayer()->getChildren())
        if (child && child->isVisible() && child->getLocalZOrder() > Town::kHudZ
            && (!over || child->getLocalZOrder() >= over->getLocalZOrder()))
            over = child;
    // Beside the UI layer (the rating screen): in front of all of it.
    for (eng::Node* child : town.getChildren())
        if (child && child->isVisible() && child != town.getUiLayer() && child != town.getWorldLayer())
            over = child;
    return over;
}

bool PlayerMoves::isShopkeeperTalking()
{
    const Town* town = shownTown();
    const eng::Node* skip = town ? town->getTutorialSkipButton() : nullptr;
    return town && ((skip && skip->isVisible()) || town->getChildByTag(Town::TAG_TUTORIAL_POPUP));
}

bool PlayerMoves::answerShopkeeper(Town& town)
{
    // The bubble's Skip and the tutorial question's answers hold the street until one is tapped.
    std::vector<eng::Node*> answers;
    if (eng::Node* skip = town.getTutorialSkipButton(); skip && skip->isVisible())
        answers.push_back(skip);
    if (eng::Node* question = town.getChildByTag(Town::TAG_TUTORIAL_POPUP))
        for (const char* name : { Town::kTutorialYesName, Town::kTutorialNoName })
            if (eng::Node* answer = question->getChildByName(name))
                answers.push_back(answer);
    if (answers.empty())
        return false;
    tap(centreInWindow(answers[static_cast<std::size_t>(m_uniform(0, static_cast<int>(answers.size()) - 1))]));
    return true;
}

bool PlayerMoves::playTown()
{
    if (Town* town = shownTown(); town && answerShopkeeper(*town))
        return true;
    // A screen over the street takes every touch: he answers it first.
    if (Town* town = shownTown()) {
        if (eng::Node* screen = screenOverStreet(*town)) {
            if (!signIn(*screen))
                tapWithin(*screen);
            return true;
        }
    }
    // Held, so that a walk into the mine, which replaces the scene, leaves nothing dangling.
    eng::RefPtr<Town> town(shownTown());
    BaseSprite* miner = town ? town->getPlayer() : nullptr;
    eng::Node* world = town ? town->getWorldLayer() : nullptr;
    eng::Node* building = world ? world->getChildByName(kBuildings[static_cast<std::size_t>(m_uniform(0, 3))]) : nullptr;
    if (!miner || !building)
        return false;
    ++m_walks;
    const bool intoTheMine = building->getName() == Town::kMineFrontName;
    const auto there = [&] {
        return shownTown() != town.get() || (!intoTheMine && miner->getBoundingBox().intersectsRect(building->getBoundingBox()));
    };
    if (!there()) {
        const bool left = !intoTheMine && building->getBoundingBox().getMidX() < miner->getPositionX();
        eng::Node* arrow = town->getUiLayer()->getChildByName(left ? Town::kLeftArrowName : Town::kRightArrowName);
        if (!arrow)
            return true;
        const float startX = miner->getPositionX();
        float lastX = startX;
        int still = 0;
        hold(centreInWindow(arrow), kWalkFrames, [&] {
            if (there())
                return true;
            still = miner->getPositionX() == lastX ? still + 1 : 0;
            lastX = miner->getPositionX();
            return still > kStillFrames;
        });
        // Held by what is in front of the street: he answers that first.
        if (shownTown() == town.get() && miner->getPositionX() == startX) {
            tapInFront();
            return true;
        }
    }
    for (int i = 0; i < kSettleFrames; ++i)
        m_frame();
    // At the building, as often as not, one of the buttons it now shows.
    if (shownTown() != town.get() || !there() || m_uniform(0, 1))
        return true;
    std::vector<eng::Vec2> buttons;
    collectTargets(building, buttons);
    if (!buttons.empty())
        tap(buttons[static_cast<std::size_t>(m_uniform(0, static_cast<int>(buttons.size()) - 1))]);
    return true;
}

bool PlayerMoves::playMine()
{
    KRGamePlay* play = shownMine();
    if (!play || !play->isTilesLoaded() || play->isLeaving() || play->isDying())
        return false;
    switch (m_uniform(0, 5)) {
    case 0: return climbOut();
    case 1:
    case 2: return walkInMine();
    default: return digBeside() || walkInMine();
    }
}

bool PlayerMoves::climbOut()
{
    // Held, for the climb onto the entrance fades to the town.
    eng::RefPtr<KRGamePlay> play(shownMine());
    const auto holdWhileMoving = [&](const char* name, const std::function<bool()>& there) {
        eng::Node* arrow = play->getUiLayer()->getChildByName(name);
        if (!arrow)
            return;
        int last = play->getCurrentTileIndex();
        int still = 0;
        hold(centreInWindow(arrow), kWalkFrames, [&] {
            if (shownMine() != play.get() || there())
                return true;
            still = play->getCurrentTileIndex() == last && play->getMovementState() == DIRECTION_IDLE ? still + 1 : 0;
            last = play->getCurrentTileIndex();
            return still > kClimbStillFrames;
        });
    };
    ++m_climbs;
    // Back along his row to the shaft, then up its ladders.
    holdWhileMoving("left", [&] { return MineGrid::columnOf(play->getCurrentTileIndex()) == 0; });
    if (shownMine() == play.get())
        holdWhileMoving("up", [] { return false; });
    return true;
}

bool PlayerMoves::digBeside()
{
    eng::RefPtr<KRGamePlay> play(shownMine());
    const int at = play->getCurrentTileIndex();
    std::vector<std::pair<int, GroundTile*>> beside;
    const int column = MineGrid::columnOf(at);
    for (const int index : { at - 1, at + 1, at - MineGrid::kColumns, at + MineGrid::kColumns }) {
        GroundTile* tile = play->getTileByIndex(index);
        const bool sameRowOrColumn = MineGrid::columnOf(index) == column || MineGrid::rowOf(index) == MineGrid::rowOf(at);
        if (tile && sameRowOrColumn && tile->isSolid() && tile->getTileType() != TILE_ROCK)
            beside.emplace_back(index, tile);
    }
    if (beside.empty())
        return false;
    const auto [index, tile] = beside[static_cast<std::size_t>(m_uniform(0, static_cast<int>(beside.size()) - 1))];
    // A copy: a lambda may not capture a structured binding under every compiler.
    const int target = index;
    tap(tile->getParent()->convertToWorldSpace(tile->getPosition()));
    eng::Node* hammer = play->getUiLayer()->getChildByName(KRGamePlay::kHammerName);
    if (shownMine() != play.get() || play->getDigTargetIndex() != index || !hammer)
        return true;
    ++m_digs;
    hold(centreInWindow(hammer), kDigFrames,
         [&] { return shownMine() != play.get() || play->getDigTargetIndex() != target; });
    return true;
}

bool PlayerMoves::walkInMine()
{
    KRGamePlay* play = shownMine();
    eng::Node* arrow = play->getUiLayer()->getChildByName(kMineArrows[static_cast<std::size_t>(m_uniform(0, 3))]);
    if (!arrow)
        return false;
    hold(centreInWindow(arrow), m_uniform(kMineWalkFramesMin, kMineWalkFramesMax), [] { return false; });
    return true;
}

} // namespace apptest
