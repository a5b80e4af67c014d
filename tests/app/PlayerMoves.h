#pragma once

#include "engine/base/Geometry.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {
class Node;
}
class KRAuthenticationScene;

namespace apptest {

// The moves a player makes with the town's and the mine's own controls, played as
// touches on the running program: the miner walked to a building (or into the
// mine) by holding a walk arrow until he is there, and one of the buttons the
// building then shows tapped; in the mine a tile beside him picked and the hammer
// held until it is dug, a walk or climb on the mine's arrows, or the way back to
// the shaft and up it. Every frame runs
// through `frame`, so the caller's checks see each one.
class PlayerMoves {
public:
    using Frame = std::function<void()>;
    // A whole number from low to high, both included.
    using Uniform = std::function<int(int, int)>;

    // Types the text into the field that has the focus.
    using Type = std::function<void(const std::string&)>;

    PlayerMoves(Frame frame, Uniform uniform, Type type, int touchId);

    // With the town shown: the shopkeeper's bubble or question answered when he is
    // talking, a screen over the street answered (the sign-in filled in), else a
    // walk to one of its buildings. False when no town is shown.
    bool playTown();
    // With the loaded mine shown: a dig beside the miner, or a walk or climb. False otherwise.
    bool playMine();

    int walks() const { return m_walks; }
    int digs() const { return m_digs; }
    int signIns() const { return m_signIns; }
    int climbs() const { return m_climbs; }

    // The town is shown with the shopkeeper's bubble or tutorial question up.
    static bool isShopkeeperTalking();

    // The centres, in the window, of the shown widgets under `node` that take touches,
    // in drawing order: the front-most last.
    static void collectTargets(eng::Node* node, std::vector<eng::Vec2>& targets);

private:
    // Presses at `at`, runs frames until `done` or `maxFrames`, releases.
    void hold(eng::Vec2 at, int maxFrames, const std::function<bool()>& done);
    void tap(eng::Vec2 at);
    // A tap on one of the few shown widgets in front.
    void tapInFront();
    bool answerShopkeeper(KRAuthenticationScene& town);
    // The front-most screen over the street; null when none.
    static eng::Node* screenOverStreet(KRAuthenticationScene& town);
    void tapWithin(eng::Node& node);
    // Fills in and sends the sign-in form when `popup` shows it.
    bool signIn(eng::Node& popup);
    bool digBeside();
    bool walkInMine();
    // Walks back to the shaft and climbs out.
    bool climbOut();

    Frame m_frame;
    Uniform m_uniform;
    Type m_type;
    int m_touchId;
    int m_walks { 0 };
    int m_digs { 0 };
    int m_signIns { 0 };
    int m_climbs { 0 };
};

} // namespace apptest
