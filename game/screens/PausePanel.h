#pragma once

namespace eng {
class Node;
}

// The pause screen's panel. The settings, support and leaderboard screens are
// added to the pause screen, which hides its panel (its child tagged TAG_PANEL)
// under them; each shows it again when it closes.
class PausePanel {
public:
    PausePanel() = delete;

    // The panel of the screen's parent, or null when the screen has no parent or
    // the parent no such child.
    static eng::Node* of(const eng::Node* screen);
    // Shows that panel again (an immediate show action); nothing without one.
    static void show(const eng::Node* screen);
    // The same, after the panel's music slider has taken up the music switch,
    // which the settings screen may have changed.
    static void refreshAndShow(const eng::Node* screen);
};
