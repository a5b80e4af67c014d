#pragma once

#include "game/server/ServerRequest.h"

#include "engine/services/HttpRequest.h"

#include <string>

namespace eng {
class Node;
}
class KRServerDelegate;

// How every screen sends a request that needs the account: only while the
// player is signed in, since without a token the server answers 401 and a 401
// wipes the stored game data. Each returns whether the request went out; when it
// did not, nothing is shown and nothing is left waiting. A GET takes its query.
// With a screen, the busy indicator covers it until the reply; without one the
// caller keeps its own (the mine). The receiver becomes the server client's
// delegate. The reply never comes before the call returns.
class SignedInRequest {
public:
    SignedInRequest() = delete;

    static bool post(eng::Node* busyScreen, KRServerDelegate* receiver, std::string body, ServerRequest tag);
    static bool get(eng::Node* busyScreen, KRServerDelegate* receiver, std::string query, ServerRequest tag);
    static bool put(eng::Node* busyScreen, KRServerDelegate* receiver, std::string body, ServerRequest tag);

private:
    static bool send(eng::Node* busyScreen, KRServerDelegate* receiver, eng::HttpMethod method, std::string payload,
                     ServerRequest tag);
};
