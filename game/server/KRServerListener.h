#pragma once

#include "game/server/ServerRequest.h"

#include "engine/base/Ref.h"
#include "engine/services/HttpRequest.h"

#include <cstdint>
#include <map>
#include <string>

class KRServerDelegate;
class SignOutDelegate;

namespace eng {
struct HttpResponse;
}

// The game's one client of the game server. A tag names each request and fixes
// its method, path and headers; every request ends in exactly one delegate call
// (the data, or a failure with a text to show), made to the delegate that was
// current when the request was sent, so a screen that became the delegate later
// never takes another screen's reply.
class KRServerListener : private eng::Ref {
public:
    using RequestId = std::uint64_t;

    // Made on the first call, never released.
    static KRServerListener* getInstance();

    virtual KRServerDelegate* getKRServerDelegate();
    virtual void setKRServerDelegate(KRServerDelegate* delegate);
    // What a leaving screen calls: clears the delegate only if it is still that one.
    void clearKRServerDelegate(KRServerDelegate* delegate);
    // The completion of every request, on the main thread.
    virtual void onHttpRetrieveRequestCompleted(RequestId request, const eng::HttpResponse& response);

    void postRequestToServerWithData(std::string body, ServerRequest tag);
    // `query` is empty or a complete query beginning with "?"; it is appended as is.
    void getRequestToServerWithData(std::string query, ServerRequest tag);
    void putRequestToServerWithData(std::string body, ServerRequest tag);

    // A destroyed delegate stops being current and loses its pending replies.
    static void forgetDelegate(KRServerDelegate* delegate);

    // Who is told of a 401, whichever screen's request it answered (one at a
    // time: the screen that offers the sign-in while it is shown).
    SignOutDelegate* getSignOutDelegate() const { return signOutDelegate; }
    void setSignOutDelegate(SignOutDelegate* delegate) { signOutDelegate = delegate; }
    // What a leaving or destroyed listener calls: clears it only if it is still that one.
    void clearSignOutDelegate(SignOutDelegate* delegate);
    static void forgetSignOutDelegate(SignOutDelegate* delegate);

    static constexpr const char* kAppVersion = "2.2.4";
    static constexpr const char* kPlatform = "2";
    static constexpr const char* kUnreachableText = "Unable to reach the server. Please try again.";
    static constexpr const char* kUnexpectedReplyText = "Unexpected reply from the server.";

private:
    KRServerListener() = default;

    void send(eng::HttpMethod method, const std::string& payload, ServerRequest tag);
    void reportFailure(KRServerDelegate* sender, int tag, const std::string& message);

    KRServerDelegate* currentDelegate { nullptr };
    SignOutDelegate* signOutDelegate { nullptr };
    // The delegate current when each outstanding request was sent (null once destroyed).
    std::map<RequestId, KRServerDelegate*> senders;
    RequestId nextRequest { 1 };
};
