#pragma once

#include <string>

namespace test {

// A play script for the desktop program (`--script`), built a road at a time:
// the plain commands, and the stretches of the game that several tests play.
// Every press is on a named target, so a script plays the same on any frame size.
class PlayScript {
public:
    PlayScript& then(const std::string& command);
    PlayScript& wait(double seconds);
    PlayScript& tap(const std::string& target);
    PlayScript& expect(const std::string& target);
    PlayScript& screenshot(const std::string& file);
    // Presses the target, keeps the finger down that long, and lifts it where it
    // is (the target may have gone with its scene by then).
    PlayScript& hold(const std::string& target, double seconds);
    // Every request out answered and handled, with the game's time standing still.
    PlayScript& waitForReplies();
    // Frames until the target is shown and stands still: no scene change under
    // way, nothing moving it. How long that takes depends on the frame size.
    PlayScript& waitSettled(const std::string& target);

    // The home screen's Continue, for a signed-in player, and the time for the
    // town's data chain to come in.
    PlayScript& continueToTown();
    // The home screen's New game, then the intro and the story skipped.
    PlayScript& newGameToTown();
    // The town's sign-in popup answered with an address and a password.
    PlayScript& signInInTown(const std::string& address, const std::string& password);
    // Holds the town's right arrow.
    PlayScript& walkRightInTown(double seconds);
    // The shopkeeper's first welcome, which has stopped the walk: no tutorial, then his last words.
    PlayScript& answerTheShopkeepersWelcome();
    // From where the street starts (the welcome answered before) to the mine's
    // entrance, and until its tiles are in.
    PlayScript& walkIntoTheMine();

    // In the mine: the tile (next to the miner) targeted and the hammer held
    // until it is dug, and the time for the server's answer.
    PlayScript& dig(int tileIndex);
    // An arrow of the mine ("left", "right", "up", "down") held for that many
    // tiles' walk or climb (a dug tile or the grid's edge stops him sooner).
    PlayScript& moveInTheMine(const std::string& arrow, int tiles);
    // A bag lying on the tile next to the miner picked up.
    PlayScript& pickUpTheBag(int tileIndex);

    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

} // namespace test
