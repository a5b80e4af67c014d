#pragma once

#include "game/core/ToolBoxItem.h"

// The ids the HUD's buttons carry as their node tags and hand to the scene. They
// share one number range with the tools (ToolBoxItem) and never overlap them: a
// tool slot carries the id of the tool it shows.
enum HUDButton : int {
    HUD_PAUSE = 100,
    HUD_EXIT_MINE = 105,
    HUD_TOOL_BOX = 106,
    HUD_MINED_ITEMS = 112,
    HUD_WITHDRAW = 115,
    HUD_INFO = 116,
    HUD_INFO_CLOSE = 117,
    HUD_BITCOIN_INFO = 118,
    HUD_CREDITS = 119,
    HUD_BUY_EARN = 120,
    HUD_CRYPTO_MINING = 123,
    HUD_GLINTER_INFO = 124,
    HUD_TREASURE_MAP = 126,
    HUD_INVITE = 127,
    HUD_LEARN_MORE = 128,
    HUD_SOCIAL_PAGE = 129,
    HUD_STREAK = 130,
    HUD_CHAT_INVITE = 131,
    HUD_NFT_INFO = 132,
    HUD_WITHDRAW_CONTINUE = 30005,
    HUD_WITHDRAW_CLOSE = 30006,
};
