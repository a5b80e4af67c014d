/*
 * Guards a request behind the login state, then shows the busy indicator, registers the delegate
 * and hands the payload over by HTTP method. Nothing here stops the indicator, so that is left to
 * whoever handles the reply.
 */
#include "game/screens/SignedInRequest.h"

#include "game/server/KRServerListener.h"

#include "game/core/KRActivityIndicator.h"
#include "game/core/KRPlayerProfileData.h"

#include "engine/base/Log.h"

bool SignedInRequest::send(eng::Node* screen, KRServerDelegate* delegate, eng::HttpMethod method,
                           const std::string& payload, ServerRequest tag)
{
    if (!KRPlayerProfileData::getInstance()->isPlayerLoggedIn()) {
        eng::log("Not signed in: request %d not sent", static_cast<int>(tag));
        return false;
    }
    KRActivityIndicator::startAnimating(screen, "");
    KRServerListener* listener = KRServerListener::getInstance();
    // Set before the request goes out, so that its reply finds this delegate.
    listener->setKRServerDelegate(delegate);
    switch (method) {
    case eng::HttpMethod::Get: listener->getRequestToServerWithData(payload, tag); break;
    case eng::HttpMethod::Put: listener->putRequestToServerWithData(payload, tag); break;
    // A method other than GET or PUT goes out as a POST.
    default: listener->postRequestToServerWithData(payload, tag); break;
    }
    return true;
}
