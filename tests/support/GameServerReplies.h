#pragma once

#include <string>
#include <vector>

namespace test {

class ScriptedServer;

// Replies for every route of the game server, as a live server would give them to
// a signed-in player with money to spend, so that a whole game can be played on
// the scripted server: each screen's first reply carries what its next request
// needs (the town's data chain, the shop's and the backpack's lists, the hire
// board's miners, the mine's tiles), a dug tile comes back dug with its find, an
// SOS does what it asked, every other dive goes down without ladders (so the SOS
// is offered), and a hire comes to its end while the town is shown. Installed as standing replies
// and responders, so queued scripts and injected faults still come first.
class GameServerReplies {
public:
    // The mine the tiles reply draws (a TilesReplyBuilder map): the shaft with a
    // ladder under the entrance, ore, water, rock, a map piece, a bag and a
    // collapse within a few tiles of the start.
    static const std::vector<std::string>& mineMap();

    // Every route of `server`; `token` is the one the sign-in hands out, `mine`
    // the map the tiles reply draws and the digs answer from.
    static void install(ScriptedServer& server, const std::string& token,
                        const std::vector<std::string>& mine = mineMap());

    GameServerReplies() = delete;
};

} // namespace test
