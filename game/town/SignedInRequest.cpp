/*
 * Sends a request for the account after one shared preparation step, which checks the sign-in,
 * shows the busy overlay and names the receiver of the reply. The three senders differ only in the
 * listener call they make once that step has succeeded.
 */
#include "game/town/SignedInRequest.h"

#include "game/server/KRServerListener.h"

#include "game/core/KRActivityIndicator.h"
#include "game/core/KRPlayerProfileData.h"

bool SignedInRequest::prepare(eng::Node* screen, KRServerDelegate* receiver)
{
    // Checked first, so that a refused request leaves neither an overlay on the screen nor a
    // changed receiver.
    if (!KRPlayerProfileData::getInstance()->isPlayerLoggedIn())
        return false;
    KRActivityIndicator::startAnimating(screen, "");
    KRServerListener::getInstance()->setKRServerDelegate(receiver);
    return true;
}

bool SignedInRequest::post(eng::Node* screen, KRServerDelegate* receiver, std::string body, ServerRequest tag)
{
    if (!prepare(screen, receiver))
        return false;
    KRServerListener::getInstance()->postRequestToServerWithData(std::move(body), tag);
    // True means that the request was handed to the listener; it says nothing about the reply.
    return true;
}

bool SignedInRequest::get(eng::Node* screen, KRServerDelegate* receiver, std::string query, ServerRequest tag)
{
    if (!prepare(screen, receiver))
        return false;
    KRServerListener::getInstance()->getRequestToServerWithData(std::move(query), tag);
    return true;
}

bool SignedInRequest::put(eng::Node* screen, KRServerDelegate* receiver, std::string body, ServerRequest tag)
{
    if (!prepare(screen, receiver))
        return false;
    KRServerListener::getInstance()->putRequestToServerWithData(std::move(body), tag);
    return true;
}
