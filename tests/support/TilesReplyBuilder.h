#pragma once

#include <picojson.h>

#include <string>
#include <vector>

namespace test {

// A tiles reply of the game server ("/v1/tiles") drawn as an ASCII map laid over
// the top-left corner of the 68 x 25 grid (the first line is the top row, row 24);
// every tile the map does not reach is plain, solid dirt. One character a tile:
//   #  dirt          .  dug out        R  rock           W  water
//   G  gold          S  silver         C  coal           M  a map piece (top left)
//   X  collapse      H  dug out with a ladder           L  dug out with a lantern
//   B  dug out with a bag of 2 gold, 1 silver and 3 coal
// With the catalogues of tiles and props that the server sends alongside.
class TilesReplyBuilder {
public:
    static constexpr int kColumns = 68;
    static constexpr int kRows = 25;
    static constexpr int kTileCount = kColumns * kRows;

    // The smallest mine to play in: the entrance shaft dug out to the start tile.
    static std::vector<std::string> entranceShaft();

    explicit TilesReplyBuilder(std::vector<std::string> map = entranceShaft());

    // The catalogue ids the items name.
    static std::string tileId(const std::string& name) { return "tile-" + name; }
    static std::string propId(const std::string& name) { return "prop-" + name; }

    // The grid index of the map's character at (line, column).
    static int indexAt(int line, int column) { return (kRows - 1 - line) * kColumns + column; }

    picojson::object object() const;
    std::string json() const;

private:
    std::vector<std::string> m_map;
};

} // namespace test
