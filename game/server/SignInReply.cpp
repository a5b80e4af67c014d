#include "game/server/SignInReply.h"

#include "game/server/JsonReply.h"
#include "game/server/ServerRequest.h"

#include "game/core/KRPlayerProfileData.h"

SignInReply SignInReply::read(int tag, const picojson::object& object)
{
    SignInReply result;
    const JsonReply reply(object);
    result.message = reply.getString("msg");
    result.signedIn = result.message == (tag == REQ_LOGIN ? kLoginSuccess : kSignUpSuccess);
    if (!result.signedIn)
        return result;
    if (const std::optional<JsonReply> user = reply.getObject("user")) {
        result.token = user->getStringOr("token", "");
        // A token too short to count as a sign-in would leave the town with neither an account nor a way to sign in.
        if (result.token.size() < KRPlayerProfileData::kShortestLoggedInToken)
            result.token.clear();
        result.referralCode = user->getStringOr("referralCode", "");
        if (tag == REQ_LOGIN)
            result.userName = user->getString("userName");
    }
    return result;
}
