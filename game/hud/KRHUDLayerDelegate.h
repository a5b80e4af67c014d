#pragma once

// The scene that carries the HUD (the town, the mine) receives every released HUD
// button here, after the HUD's own handling of it.
class KRHUDLayerDelegate {
public:
    virtual ~KRHUDLayerDelegate() = default;

    // id is a HUDButton or a ToolBoxItem value.
    virtual void hudButtonDelegate(int id) = 0;
};
