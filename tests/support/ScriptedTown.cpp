/*
 * Joins strings into JSON replies and registers them on the caller's server. The town's replies
 * stand for repeated requests, while each sign-in is queued for a single one.
 */
#include "tests/support/ScriptedTown.h"

#include "tests/support/ScriptedServer.h"
#include "tests/support/TilesReplyBuilder.h"

namespace test {

void ScriptedTown::answer(ScriptedServer& server, const std::string& data, const std::string& stats,
                          const std::vector<std::string>& mine)
{
    // The text goes in unescaped, so it must already be valid JSON: {"a":1} is sent as
    // {"statusCode":200,"data":{"a":1}}.
    server.setStandingReply("GET", "/v1/game-data", ScriptedReply::json(R"({"statusCode":200,"data":)" + data + "}"));
    server.setStandingReply("GET", "/v1/user-stats", ScriptedReply::json(R"({"statusCode":200,"stats":)" + stats + "}"));
    server.setStandingReply("GET", "/v1/miners", ScriptedReply::json(R"({"statusCode":200,"miners":[]})"));
    server.setStandingReply("GET", "/v2/hiredMiners", ScriptedReply::json(R"({"statusCode":200,"hiredMiners":[]})"));
    server.setStandingReply("GET", "/v1/tiles", ScriptedReply::json(TilesReplyBuilder(mine).json()));
    server.setFallback(ScriptedReply::json(R"({"statusCode":200})"));
}

void ScriptedTown::signIn(ScriptedServer& server, const std::string& token)
{
    // One login uses this up; after answer(), a further login gets the fallback, which has no
    // user.
    server.script("POST", "/v1/user/login",
                  ScriptedReply::json(R"({"statusCode":200,"msg":"Logged in successfully.","user":{"token":")" + token
                                      + R"(","userName":"digger"}})"));
}

} // namespace test
