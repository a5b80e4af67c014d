/*
 * Lets a request go out only while the player is signed in. The three public methods differ in the
 * HTTP method they hand to send, which checks the sign-in, shows the busy indicator, registers the
 * receiver and passes the payload to the shared server client.
 */
#include "game/server/SignedInRequest.h"

#include "game/server/KRServerListener.h"

#include "game/core/KRActivityIndicator.h"
#include "game/core/KRPlayerProfileData.h"

#include "engine/base/Log.h"

bool SignedInRequest::send(eng::Node* busyScreen, KRServerDelegate* receiver, eng::HttpMethod method,
                           std::string payload, ServerRequest tag)
{
    // Checked before anything else, so a refused request leaves the screen and the registered
    // delegate as they were.
    if (!KRPlayerProfileData::getInstance()->isPlayerLoggedIn()) {
        eng::log("Not signed in: request %d not sent", static_cast<int>(tag));
        return false;
    }
    if (busyScreen)
        KRActivityIndicator::startAnimating(busyScreen, "");
    KRServerListener* listener = KRServerListener::getInstance();
    // Registered before the request is made, replacing the delegate of an earlier one.
    listener->setKRServerDelegate(receiver);
    switch (method) {
    case eng::HttpMethod::Get: listener->getRequestToServerWithData(std::move(payload), tag); break;
    case eng::HttpMethod::Put: listener->putRequestToServerWithData(std::move(payload), tag); break;
    // Methods other than Get and Put go out as a post.
    default: listener->postRequestToServerWithData(std::move(payload), tag); break;
    }
    return true;
}

bool SignedInRequest::post(eng::Node* busyScreen, KRServerDelegate* receiver, std::string body, ServerRequest tag)
{
    return send(busyScreen, receiver, eng::HttpMethod::Post, std::move(body), tag);
}

bool SignedInRequest::get(eng::Node* busyScreen, KRServerDelegate* receiver, std::string query, ServerRequest tag)
{
    return send(busyScreen, receiver, eng::HttpMethod::Get, std::move(query), tag);
}

bool SignedInRequest::put(eng::Node* busyScreen, KRServerDelegate* receiver, std::string body, ServerRequest tag)
{
    return send(busyScreen, receiver, eng::HttpMethod::Put, std::move(body), tag);
}
