/*
 * Builds the answers: each factory passes its HTTP status, game status code and message to make,
 * which completes the body.
 */
#include "standin/Reply.h"

namespace standin {

namespace {

// The status code is written after the body arrives, so it replaces a "statusCode" the caller put
// there. An empty message adds no "msg".
Reply make(int httpStatus, int statusCode, const std::string& message, picojson::object body)
{
    Reply reply;
    reply.httpStatus = httpStatus;
    body["statusCode"] = picojson::value(static_cast<double>(statusCode));
    if (!message.empty())
        body["msg"] = picojson::value(message);
    reply.body = std::move(body);
    return reply;
}

} // namespace

Reply Reply::ok(picojson::object body)
{
    return make(200, 200, "", std::move(body));
}

Reply Reply::ok(const std::string& message, picojson::object body)
{
    return make(200, 200, message, std::move(body));
}

Reply Reply::badRequest(const std::string& message)
{
    return make(400, 400, message, {});
}

Reply Reply::unauthorized(const std::string& message)
{
    return make(401, 401, message, {});
}

Reply Reply::refused(const std::string& message)
{
    return make(200, 601, message, {});
}

// Gives 0 when the body has no numeric "statusCode", as in a default-made Reply.
int Reply::statusCode() const
{
    const auto it = body.find("statusCode");
    return it != body.end() && it->second.is<double>() ? static_cast<int>(it->second.get<double>()) : 0;
}

} // namespace standin
