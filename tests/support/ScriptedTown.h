#pragma once

#include <string>
#include <vector>

namespace test {

class ScriptedServer;

// The scripted server's standing answers to the town's data chain (the game's
// data, the player's stats, the miners and the hired miners, each asked for from
// the reply of the one before) and to the mine's tiles, with a plain success
// for anything else.
class ScriptedTown {
public:
    // `data` and `stats` are the objects sent under "data" and "stats"; `mine`
    // the tiles as TilesReplyBuilder draws them.
    static void answer(ScriptedServer& server, const std::string& data, const std::string& stats,
                       const std::vector<std::string>& mine);
    // The sign-in's next answer: the player "digger" signed in with `token`.
    static void signIn(ScriptedServer& server, const std::string& token);
};

} // namespace test
