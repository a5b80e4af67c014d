#pragma once

#include "game/server/ServerRequest.h"

#include <functional>
#include <utility>
#include <vector>

namespace eng {
class Node;
}

namespace fuzz {

class ScreenHarness;

// One request of one screen: how to bring the screen, from a clean harness, to
// the state in which it sends the request. `reach` returns the screen with that
// request outstanding (the oldest one not answered), or null when it could not.
// A screen that gets a new request adds one row to screenCases().
struct ScreenCase {
    using Reach = std::function<eng::Node*(ScreenHarness&)>;
    using Held = std::function<const char*(eng::Node* screen)>;

    ScreenCase(const char* name, ServerRequest tag, Reach reach, int closeTag = 0, bool clearsPopUpOpen = false,
               Held held = {})
        : name(name), tag(tag), reach(std::move(reach)), closeTag(closeTag), clearsPopUpOpen(clearsPopUpOpen),
          held(std::move(held))
    {
    }

    const char* name;
    ServerRequest tag;
    Reach reach;
    // The screen's own close button (0: none); after a failure it must still close.
    int closeTag;
    // The screen clears the open-popup flag of the HUD when it closes.
    bool clearsPopUpOpen;
    // Once nothing is outstanding: what is still held that should not be (a
    // pending flag), or null.
    Held held;
};

const std::vector<ScreenCase>& screenCases();

} // namespace fuzz
