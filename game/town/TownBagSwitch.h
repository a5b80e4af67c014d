#pragma once

#include <string>

// The bag switch on its way to the server: the bag the player chose in the
// question popup and whether its request went out. Its reply puts that bag in
// place once; a reply with no switch asked for changes nothing. Only this part
// writes them.
class TownBagSwitch {
public:
    bool isPending() const { return requested; }
    const std::string& bagType() const { return chosenType; }
    int capacity() const { return chosenCapacity; }

    // The player said yes to this bag; its request is not sent yet.
    void choose(const std::string& bagType, int capacity)
    {
        chosenType = bagType;
        chosenCapacity = capacity;
    }
    // The request for the chosen bag went out.
    void sent() { requested = true; }
    // Its reply came: nothing is on its way any more.
    void answered() { requested = false; }

private:
    int chosenCapacity { 0 };
    bool requested { false };
    std::string chosenType;
};
