/*
 * Sends the game's requests and routes the replies back. The post, get and put methods all end in
 * send, which stores the current delegate in senders under a new id and lets the completion carry
 * that id. onHttpRetrieveRequestCompleted takes the entry out again, reads the status and calls
 * the sender's success or failure method. A caller must therefore set its delegate before it
 * sends. A 401 additionally wipes the stored game data and token and tells the sign-out delegate.
 */
#include "game/server/KRServerListener.h"

#include "game/server/JsonRedaction.h"
#include "game/server/JsonReply.h"
#include "game/server/JsonText.h"
#include "game/server/KRServerDelegate.h"
#include "game/server/SignOutDelegate.h"
#include "game/server/ServerRoute.h"

#include "game/core/KRGameState.h"
#include "game/core/KRPlayerProfileData.h"

#include "engine/base/Log.h"
#include "engine/base/LogText.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/services/BuildSettings.h"
#include "engine/services/HttpClient.h"
#include "engine/services/HttpResponse.h"
#include "engine/services/Services.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// Their bodies carry a password or a one-time code.
const ServerRequest kUnloggedBodies[] = { REQ_REGISTER, REQ_LOGIN, REQ_RESET_PASSWORD, REQ_WITHDRAW_REQUEST };
// Their replies carry the sign-in token.
const int kUnloggedReplies[] = { REQ_REGISTER, REQ_LOGIN };

constexpr const char* kContentTypeHeader = "Content-Type: application/json; charset=utf-8";
const std::string kMessageKey = "msg";
const std::string kStatusKey = "statusCode";

enum StatusCode { STATUS_OK = 200, STATUS_BAD_REQUEST = 400, STATUS_UNAUTHORIZED = 401, STATUS_SERVER_ERROR = 500,
                  STATUS_REFUSED = 601 };
// Known refusals. A status outside this list and other than 200 takes the same failure path, but
// is logged as unexpected first.
const int kFailureCodes[] = { STATUS_BAD_REQUEST, STATUS_UNAUTHORIZED, STATUS_SERVER_ERROR, STATUS_REFUSED };

// The element and value types are separate because one list holds ServerRequest values, while the
// other holds ints to match the tag parsed from a reply.
template <class List, class Value>
bool contains(const List& list, Value value)
{
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

KRServerListener* s_instance = nullptr;

std::string baseAddress()
{
    std::string base = eng::Services::buildSettings().getServerUrl();
    // One trailing slash is dropped, so that a route path beginning with a slash does not double
    // it. The test for empty comes first because back() on an empty string is undefined.
    if (!base.empty() && base.back() == '/')
        base.pop_back();
    return base;
}

std::vector<std::string> headersFor(eng::HttpMethod method, const ServerRoute& route)
{
    std::vector<std::string> headers;
    if (method != eng::HttpMethod::Get)
        headers.push_back(kContentTypeHeader);
    headers.push_back("apiKey: " + eng::Services::buildSettings().getApiKey());
    headers.push_back(std::string("appVersion: ") + KRServerListener::kAppVersion);
    headers.push_back(std::string("platform: ") + KRServerListener::kPlatform);
    KRPlayerProfileData* profile = KRPlayerProfileData::getInstance();
    // Both conditions must hold: a route that wants the token still goes out without the header
    // while nobody is logged in.
    if (route.sendsAuthorization && profile->isPlayerLoggedIn())
        headers.push_back("authorization: " + profile->getPlayerAuthToken());
    return headers;
}

} // namespace

KRServerListener* KRServerListener::getInstance()
{
    if (!s_instance)
        s_instance = new KRServerListener();
    return s_instance;
}

KRServerDelegate* KRServerListener::getKRServerDelegate() { return currentDelegate; }
void KRServerListener::setKRServerDelegate(KRServerDelegate* delegate) { currentDelegate = delegate; }

void KRServerListener::clearKRServerDelegate(KRServerDelegate* delegate)
{
    // The comparison matters when screens overlap: if B has become the delegate before A leaves,
    // A's call changes nothing.
    if (getKRServerDelegate() == delegate)
        setKRServerDelegate(nullptr);
}

void KRServerListener::postRequestToServerWithData(std::string body, ServerRequest tag)
{
    send(eng::HttpMethod::Post, body, tag);
}

void KRServerListener::getRequestToServerWithData(std::string query, ServerRequest tag)
{
    send(eng::HttpMethod::Get, query, tag);
}

void KRServerListener::putRequestToServerWithData(std::string body, ServerRequest tag)
{
    send(eng::HttpMethod::Put, body, tag);
}

void KRServerListener::send(eng::HttpMethod method, const std::string& payload, ServerRequest tag)
{
    // The id, not the tag, identifies a request, since two requests with one tag can be under way
    // at once. The entry is made before the route lookup, so a request without a route finds its
    // sender too.
    const RequestId id = nextRequest++;
    senders[id] = currentDelegate;

    eng::HttpRequest request;
    request.setTag(std::to_string(static_cast<int>(tag)));
    request.setCompletion([this, id](const eng::HttpResponse& response) { onHttpRetrieveRequestCompleted(id, response); });

    const ServerRoute* route = ServerRoute::find(tag, method);
    if (!route) {
        // Answered like a failed transfer, a frame later, so that the sender's
        // busy indicator comes down the same way as for any other failure.
        eng::log("No address for request %i under %s", static_cast<int>(tag), eng::httpMethodName(method));
        eng::HttpResponse response;
        response.tag = request.getTag();
        response.errorText = "no address";
        // Completion and response are captured by copy because both locals are gone when the queue
        // runs them. The empty body then leads to the "unable to reach" text.
        eng::MainThreadQueue::instance().post(
            [completion = request.getCompletion(), response] { completion(response); });
        return;
    }

    const std::string address = baseAddress() + route->path;
    if (!contains(kUnloggedBodies, tag))
        eng::log("Params - %s", JsonRedaction::forLog(payload).c_str());
    // An address may carry "user:password@": the log shows it without.
    eng::log("API Called %s", eng::LogText::withoutUserInfo(address).c_str());

    request.setMethod(method);
    if (method == eng::HttpMethod::Get)
        request.setUrl(address + payload);
    else
        request.setUrl(address);
    // A POST sets its body even when it is empty, a PUT only when there is something to send. A
    // GET has put its payload into the address.
    if (method == eng::HttpMethod::Post || (method == eng::HttpMethod::Put && !payload.empty()))
        request.setBody(payload);
    request.setHeaders(headersFor(method, *route));
    eng::Services::httpClient().send(std::move(request));
}

void KRServerListener::onHttpRetrieveRequestCompleted(RequestId request, const eng::HttpResponse& response)
{
    eng::log("TAG RECEIVED: %s", response.tag.c_str());
    const int tag = ServerRoute::parseTag(response.tag);
    if (!contains(kUnloggedReplies, tag))
        eng::log("DATA RECEIVED: %s", JsonRedaction::forLog(response.body).c_str());

    KRServerDelegate* sender = nullptr;
    // The entry is erased before a delegate is called, as that call may send again and change the
    // map. From then on forgetDelegate cannot blank this sender, hence the guard that follows.
    if (auto it = senders.find(request); it != senders.end()) {
        sender = it->second;
        senders.erase(it);
    }
    // A screen that removes itself from inside its reply lives to the end of the frame.
    eng::FrameGuard keepAlive(dynamic_cast<eng::Ref*>(sender));

    if (response.body.empty())
        return reportFailure(sender, tag, kUnreachableText);
    const std::optional<picojson::object> parsed = JsonText::parseObject(response.body);
    if (!parsed)
        return reportFailure(sender, tag, kUnexpectedReplyText);

    const picojson::object& object = *parsed;
    const JsonReply reply(object);
    // A reply without a status yields an empty optional, which equals none of the codes: it is
    // handled as a failure, without the "unexpected" log line.
    const std::optional<int> status = reply.getInt(kStatusKey);
    if (status == STATUS_OK) {
        if (sender && ServerRoute::isDispatchable(tag))
            sender->serverResponseCompletedWithData(tag, object);
        return;
    }
    // The wipe comes before the calls below, so both delegates already see the player as having no
    // token.
    const bool signedOut = status == STATUS_UNAUTHORIZED;
    if (signedOut) {
        // The server refused the token: whatever was stored under it is void.
        KRGameState::resetAllGameData();
        KRPlayerProfileData::getInstance()->setPlayerAuthToken("");
    }
    if (status && !contains(kFailureCodes, *status))
        eng::log("Unexpected status code %d for request %s", *status, response.tag.c_str());
    const std::string message = reply.getStringOr(kMessageKey, kUnexpectedReplyText);
    reportFailure(sender, tag, message);
    // signOutDelegate is read after the sender's call, which may itself have cleared or replaced
    // it.
    if (signedOut && signOutDelegate) {
        eng::FrameGuard keepListening(dynamic_cast<eng::Ref*>(signOutDelegate));
        signOutDelegate->playerSignedOut(message);
    }
}

void KRServerListener::clearSignOutDelegate(SignOutDelegate* delegate)
{
    if (signOutDelegate == delegate)
        signOutDelegate = nullptr;
}

void KRServerListener::forgetSignOutDelegate(SignOutDelegate* delegate)
{
    // Tests s_instance and does not call getInstance, so that a listener being destroyed does not
    // create the client.
    if (s_instance)
        s_instance->clearSignOutDelegate(delegate);
}

void KRServerListener::reportFailure(KRServerDelegate* sender, int tag, const std::string& message)
{
    if (sender)
        sender->serverListenerResponseFaliure(tag, message);
}

void KRServerListener::forgetDelegate(KRServerDelegate* delegate)
{
    if (!s_instance)
        return;
    if (s_instance->currentDelegate == delegate)
        s_instance->currentDelegate = nullptr;
    // Entries are blanked, not erased, so a late reply is still processed and a 401 still takes
    // effect. The loop runs to the end because one delegate may have several requests waiting.
    for (auto& [id, sender] : s_instance->senders)
        if (sender == delegate)
            sender = nullptr;
}
