/*
 * Supplies the table of readers through which the fuzzer puts a parsed reply. The first row walks
 * the whole reply, with readObject and readValue calling each other down the tree; the second
 * passes it to the sign-in reader for the register and login tags. Results are discarded, so a row
 * shows a fault just by the read itself failing.
 */
#include "fuzz/ReplyHandlers.h"

#include "game/server/JsonReply.h"
#include "game/server/ServerRequest.h"
#include "game/server/SignInReply.h"

#include <string>

namespace fuzz {

namespace {

// Every key through every accessor, and down into every object and array, so a
// checked read that is not checked shows on any shape of reply.
void readValue(const picojson::value& value, int depth);

// Asks for a key as each type whatever its value is, so type mismatches are met as well as
// matches. An empty object skips the loop but still makes the last lookup, of a key it lacks.
void readObject(const JsonReply& reply, int depth)
{
    for (const auto& [key, value] : reply.object()) {
        (void)reply.has(key);
        (void)reply.find(key);
        (void)reply.getString(key);
        (void)reply.getStringOr(key, "");
        (void)reply.getNumber(key);
        (void)reply.getInt(key);
        (void)reply.getBool(key);
        if (const std::optional<JsonReply> inner = reply.getObject(key))
            readObject(*inner, depth + 1);
        if (const picojson::array* array = reply.getArray(key))
            for (const picojson::value& element : *array)
                readValue(element, depth + 1);
    }
    (void)reply.getInt("missing");
}

void readValue(const picojson::value& value, int depth)
{
    (void)JsonReply::asString(value);
    (void)JsonReply::asNumber(value);
    (void)JsonReply::asInt(value);
    (void)JsonReply::asBool(value);
    if (const std::optional<JsonReply> object = JsonReply::asObject(value))
        readObject(*object, depth + 1);
    // picojson's get needs the type to match, so is comes first.
    if (value.is<picojson::array>())
        for (const picojson::value& element : value.get<picojson::array>())
            readValue(element, depth + 1);
}

} // namespace

const std::vector<ReplyHandler>& replyHandlers()
{
    static const std::vector<ReplyHandler> kHandlers = {
        { "every JsonReply accessor", {}, [](int, const picojson::object& reply) { readObject(JsonReply(reply), 0); } },
        { "the account popup's sign-in reply", { REQ_REGISTER, REQ_LOGIN },
          [](int tag, const picojson::object& reply) { (void)SignInReply::read(tag, reply); } },
    };
    return kHandlers;
}

} // namespace fuzz
