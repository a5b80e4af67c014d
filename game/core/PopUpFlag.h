#pragma once

namespace eng {
class Node;
}

// The one owner of MineDataManager::isPopUpOpen, the flag that silences the town's
// and the HUD's input while a popup is up. It stays one flag, never a count: a
// raise over a raised flag only changes who holds it, and a lower lowers it
// whoever raised it.
//
// The rule no popup can forget: a popup the flag was raised for lowers it, at the
// latest, when it leaves the scene (BaseLayer::onExit) or is freed without ever
// leaving, unless the flag has been lowered or raised for something else since.
// Several popups lower it sooner, at their first touch, in their touch handlers.
// Screens that leave the flag alone never call this.
class PopUpFlag {
public:
    // The opener of a popup that silences the HUD, as it shows it.
    static void raiseFor(const eng::Node& popup);
    // A silence that no popup holds (the town's tutorial bubble): only lower() ends it.
    static void raise();
    static void lower();
    static bool isRaised();
    // The popup goes: the flag goes down with it if it still holds it.
    static void release(const eng::Node& popup);
    // A popup replaced by another leaves the flag as it was: the replacement
    // holds it if the replaced one did.
    static void handOver(const eng::Node& replaced, const eng::Node& replacement);

private:
    static void set(bool raised, const void* holder);
};
