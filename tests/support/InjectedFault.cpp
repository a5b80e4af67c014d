#include "tests/support/InjectedFault.h"

#include <picojson.h>

namespace test {

namespace {

constexpr std::array<const char*, InjectedFault::KIND_COUNT> kNames = {
    "refused", "time-out", "dropped", "empty-body", "not-json", "out-of-range", "wrong-types",
    "401", "404", "500", "601",
};

// Stands for a number no double holds, written out after serialising.
const std::string kOutOfRangeMark = "@out-of-range@";
const char* const kOutOfRange = "1e999";

// Each member transformed but "statusCode", so the reply still counts as a success.
picojson::value mapMembers(const picojson::value& object, picojson::value (*transform)(const picojson::value&))
{
    picojson::object members;
    for (const auto& [key, inner] : object.get<picojson::object>())
        members[key] = key == "statusCode" ? inner : transform(inner);
    return picojson::value(members);
}

// Every value of the object, at every depth, replaced by one of another type.
picojson::value wrongType(const picojson::value& value)
{
    if (value.is<picojson::object>())
        return mapMembers(value, wrongType);
    if (value.is<picojson::array>())
        return picojson::value(picojson::object { { "0", picojson::value("array") } });
    if (value.is<std::string>())
        return picojson::value(7.5);
    if (value.is<double>())
        return picojson::value(picojson::array { picojson::value("number") });
    return picojson::value("other");
}

// Every number, at every depth, marked to become one no double holds.
picojson::value outOfRange(const picojson::value& value)
{
    if (value.is<picojson::object>())
        return mapMembers(value, outOfRange);
    if (value.is<picojson::array>()) {
        picojson::array array;
        for (const picojson::value& inner : value.get<picojson::array>())
            array.push_back(outOfRange(inner));
        return picojson::value(array);
    }
    return value.is<double>() ? picojson::value(kOutOfRangeMark) : value;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The normal body as an object, or a plain success when it is none.
picojson::value bodyOf(const ScriptedReply& normal)
{
    picojson::value value;
    if (picojson::parse(value, normal.body).empty() && value.is<picojson::object>())
        return value;
    return picojson::value(picojson::object { { "statusCode", picojson::value(200.0) } });
}

ScriptedReply status(int code, int httpStatus)
{
    return ScriptedReply::json("{\"statusCode\":" + std::to_string(code) + ",\"msg\":\"Injected " + std::to_string(code)
        + "\"}", httpStatus);
}

} // namespace

const char* InjectedFault::name(Kind kind)
{
    return kind < KIND_COUNT ? kNames[kind] : "none";
}

InjectedFault::Kind InjectedFault::fromName(std::string_view name)
{
    for (int kind = 0; kind < KIND_COUNT; ++kind)
        if (name == kNames[static_cast<std::size_t>(kind)])
            return static_cast<Kind>(kind);
    return KIND_COUNT;
}

ScriptedReply InjectedFault::apply(Kind kind, const ScriptedReply& normal)
{
    switch (kind) {
    case TIME_OUT: return normal.after(kTimeOutDelay);
    case DROPPED: return ScriptedReply::dropped();
    case EMPTY_BODY: return ScriptedReply::empty();
    case NOT_JSON: return ScriptedReply::text("<html><body>Bad gateway</body></html>");
    case OUT_OF_RANGE: {
        const std::string marked = outOfRange(bodyOf(normal)).serialize();
        return ScriptedReply::json(replaceAll(marked, "\"" + kOutOfRangeMark + "\"", kOutOfRange));
    }
    case WRONG_TYPES: return ScriptedReply::json(wrongType(bodyOf(normal)).serialize());
    case STATUS_401: return status(401, 401);
    case STATUS_404: return status(404, 404);
    case STATUS_500: return status(500, 500);
    // The server's own code for a request it could not carry out, in a 200.
    case STATUS_601: return status(601, 200);
    default: return normal;
    }
}

} // namespace test
