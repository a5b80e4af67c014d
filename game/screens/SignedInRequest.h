#pragma once

#include "game/server/ServerRequest.h"

#include "engine/services/HttpRequest.h"

#include <string>

namespace eng {
class Node;
}
class KRServerDelegate;

// A request that needs the account, sent from a screen. It goes out only while
// the player is signed in: without a token the server answers 401, and a 401
// wipes the stored game data. When it goes, the busy indicator covers the screen
// and the screen becomes the server client's delegate.
class SignedInRequest {
public:
    SignedInRequest() = delete;

    // A GET takes the payload as its query. False (logged, nothing shown) when
    // the player is not signed in.
    static bool send(eng::Node* screen, KRServerDelegate* delegate, eng::HttpMethod method,
                     const std::string& payload, ServerRequest tag);
};
