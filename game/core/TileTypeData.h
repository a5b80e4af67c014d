#pragma once

#include <string>
#include <utility>

// One entry of the server's tile or prop catalogue.
struct TileTypeData {
    // Id first, though the fields keep the name first.
    TileTypeData(std::string id, std::string name)
        : name(std::move(name))
        , id(std::move(id))
    {
    }

    std::string name;
    std::string id;
};
