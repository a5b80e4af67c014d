#include "tests/support/PlayScript.h"

#include <sstream>

namespace test {

namespace {

const char* const kRightArrow = "name:KRAuthenticationScene/name:rightArrow";
const char* const kHammer = "name:hammer";
const char* const kTilePrefix = "name:Ground_tile";
// What a handled reply starts (a dug tile's finds flying to the HUD) before the next step.
constexpr double kReplySeconds = 0.3;
// Each swing lands 0.8 s after the one before; the sixth digs the tile.
constexpr double kDigSeconds = 4.6;
// One tile's walk (thirteen steps of 0.03 s) and climb (sixteen of 0.05 s), with a little to spare.
constexpr double kWalkTileSeconds = 0.5;
constexpr double kClimbTileSeconds = 0.9;
// From the street's start to the mine's entrance at the miner's pace.
constexpr double kStreetSeconds = 9.5;
// The mine's fade in and its tiles' request.
constexpr double kMineInSeconds = 1.5;

std::string number(double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

} // namespace

PlayScript& PlayScript::then(const std::string& command)
{
    m_text += command + "\n";
    return *this;
}

PlayScript& PlayScript::wait(double seconds)
{
    return then("wait " + number(seconds));
}

PlayScript& PlayScript::tap(const std::string& target)
{
    return then("tap " + target);
}

PlayScript& PlayScript::expect(const std::string& target)
{
    return then("expect " + target);
}

PlayScript& PlayScript::screenshot(const std::string& file)
{
    return then("screenshot " + file);
}

PlayScript& PlayScript::hold(const std::string& target, double seconds)
{
    return then("down " + target).wait(seconds).then("up");
}

PlayScript& PlayScript::waitForReplies()
{
    return then("wait-replies");
}

PlayScript& PlayScript::waitSettled(const std::string& target)
{
    return then("wait-settled " + target);
}

// The home screen's first frames send its reset-session request, whose busy
// indicator swallows a tap until the reply is handled.
PlayScript& PlayScript::continueToTown()
{
    return wait(0.5)
        .waitForReplies()
        .tap("name:KRHomeScene/tag:100")
        .wait(1.5)
        .waitForReplies()
        .expect("name:KRAuthenticationScene/name:HUD_LAYER");
}

// The cut-scenes' wipes run across the window's diagonal in design units, so on
// a wide phone's design size they take twice as long as on the default one.
PlayScript& PlayScript::newGameToTown()
{
    return wait(0.5)
        .waitForReplies()
        .tap("name:KRHomeScene/tag:101")
        .waitForReplies()
        .waitSettled("name:KRIntro/tag:1100")
        .tap("name:KRIntro/tag:1100")
        .waitSettled("name:KRGameStartScene/tag:111")
        .tap("name:KRGameStartScene/tag:111")
        .waitSettled("name:KRAuthenticationScene")
        .waitForReplies();
}

PlayScript& PlayScript::signInInTown(const std::string& address, const std::string& password)
{
    // The popup slides in from the left while it scales up.
    return waitSettled("tag:20011")
        .tap("tag:20011/tag:13001")
        .then("type " + address)
        .then("key Enter")
        .tap("tag:20011/tag:13002")
        .then("type " + password)
        .then("key Enter")
        .tap("tag:20011/tag:13004")
        .waitForReplies()
        .wait(1)
        .expect("name:KRAuthenticationScene/name:HUD_LAYER");
}

PlayScript& PlayScript::walkRightInTown(double seconds)
{
    return hold(kRightArrow, seconds);
}

PlayScript& PlayScript::answerTheShopkeepersWelcome()
{
    return tap("name:tutorialSkip")
        .wait(0.3)
        .tap("name:tutorialNo")
        .wait(0.3)
        .tap("name:tutorialSkip")
        .wait(0.3)
        .tap("name:tutorialSkip")
        .wait(0.3);
}

PlayScript& PlayScript::walkIntoTheMine()
{
    return walkRightInTown(kStreetSeconds).wait(kMineInSeconds).waitForReplies().expect(kHammer);
}

PlayScript& PlayScript::dig(int tileIndex)
{
    return tap(kTilePrefix + std::to_string(tileIndex)).hold(kHammer, kDigSeconds).waitForReplies().wait(kReplySeconds);
}

PlayScript& PlayScript::moveInTheMine(const std::string& arrow, int tiles)
{
    const bool climbing = arrow == "up" || arrow == "down";
    // The move may end on the entrance, whose exit request is answered before the town comes.
    return hold("name:" + arrow, tiles * (climbing ? kClimbTileSeconds : kWalkTileSeconds)).waitForReplies();
}

PlayScript& PlayScript::pickUpTheBag(int tileIndex)
{
    return tap(kTilePrefix + std::to_string(tileIndex)).waitForReplies().wait(kReplySeconds);
}

} // namespace test
