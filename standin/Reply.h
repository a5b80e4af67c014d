#pragma once

#include <picojson.h>

#include <string>

namespace standin {

// One answer of the stand-in: the HTTP status and the JSON body, whose
// "statusCode" is what the game reads.
struct Reply {
    int httpStatus { 200 };
    picojson::object body;

    // "statusCode" 200 with the given members.
    static Reply ok(picojson::object body = {});
    static Reply ok(const std::string& message, picojson::object body = {});
    // A malformed request: 400.
    static Reply badRequest(const std::string& message);
    // A missing or wrong API key or token: 401.
    static Reply unauthorized(const std::string& message);
    // A well-formed request the game's rules refuse (not enough coins, no such
    // tile): "statusCode" 601 in a 200 reply, as the game server sends them.
    static Reply refused(const std::string& message);

    std::string json() const { return picojson::value(body).serialize(); }
    int statusCode() const;
};

} // namespace standin
