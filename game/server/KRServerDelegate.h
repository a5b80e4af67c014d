#pragma once

#include <picojson.h>

#include <string>

// What a screen that talks to the server implements. A delegate that is
// destroyed takes itself off the client, so a reply that comes back after its
// screen has gone reaches nobody.
class KRServerDelegate {
public:
    virtual ~KRServerDelegate();

    // Never called by the client.
    virtual void serverResponseComplete(int tag) = 0;
    // The request was refused or failed; `message` is the server's "msg" or,
    // when there is none, a fixed text fit to show.
    virtual void serverListenerResponseFaliure(int tag, std::string message) = 0;
    // A reply with "statusCode" 200; a copy of the parsed object.
    virtual void serverResponseCompletedWithData(int tag, picojson::object reply) = 0;

protected:
    KRServerDelegate() = default;
    KRServerDelegate(const KRServerDelegate&) = default;
    KRServerDelegate& operator=(const KRServerDelegate&) = default;
};
