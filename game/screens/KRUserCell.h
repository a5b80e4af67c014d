#pragma once

#include "game/screens/UserInfo.h"

#include "engine/base/Geometry.h"
#include "engine/ui/TableViewCell.h"

#include <string>

// One row of the leaderboard: the miner's face, the place on a badge and the
// name, or "YOU" on a green background for the player's own entry.
class KRUserCell : public eng::TableViewCell {
public:
    static KRUserCell* createCell();

    void createSingleUser(int index, eng::Size cellSize, const UserInfo& row, const UserInfo& player);

    // The player's own entry is recognised by a real, equal e-mail address.
    static bool isPlayer(const UserInfo& row, const UserInfo& player);

    static constexpr const char* kPlayerText = "YOU";
    static constexpr const char* kBackground = "PlayerDetail_Bg.png";
    static constexpr const char* kPlayerBackground = "PlayerDetail_Bg_green.png";

    eng::Size winSize;

protected:
    KRUserCell() = default;
    bool init() override;
};
