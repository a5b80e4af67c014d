#pragma once

#include "game/server/ServerRequest.h"

#include <string>

namespace eng {
class Node;
}
class KRServerDelegate;

// How the town's screens send a request that needs the account: only while the
// player is signed in (otherwise nothing happens), with the busy overlay on the
// screen and the screen as the receiver of the reply.
class SignedInRequest {
public:
    SignedInRequest() = delete;

    // Each returns whether the request went out.
    static bool post(eng::Node* screen, KRServerDelegate* receiver, std::string body, ServerRequest tag);
    static bool get(eng::Node* screen, KRServerDelegate* receiver, std::string query, ServerRequest tag);
    static bool put(eng::Node* screen, KRServerDelegate* receiver, std::string body, ServerRequest tag);

private:
    static bool prepare(eng::Node* screen, KRServerDelegate* receiver);
};
