#pragma once

// The tools the HUD's slots and the tool panel show; they share one number range
// with the HUD's button ids (105 and 106 are the exit and tool-box buttons).
enum ToolBoxItem : int {
    TOOL_PICK_AXE = 101,
    TOOL_DYNAMITE = 102,
    TOOL_LADDER = 103,
    TOOL_LANTERN = 104,
    TOOL_PULLEY = 107,
    TOOL_TNT = 108,
    TOOL_BREAD = 109,
    TOOL_WATER_CONTAINER = 110,
};
