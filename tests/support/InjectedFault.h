#pragma once

#include "tests/support/ScriptedServer.h"

#include <array>
#include <chrono>
#include <string>
#include <string_view>

namespace test {

// The ways a request can fail that the stress run injects. The HTTP client
// stand-in (FaultyHttpClient) picks one for a share of requests: it refuses the
// connection itself, and asks the scripted server for every other kind with the
// request header `kHeader`, which the server honours by turning the reply it
// would have sent into the faulty one.
class InjectedFault {
public:
    enum Kind {
        REFUSED,
        TIME_OUT,
        DROPPED,
        EMPTY_BODY,
        NOT_JSON,
        OUT_OF_RANGE,
        WRONG_TYPES,
        STATUS_401,
        STATUS_404,
        STATUS_500,
        STATUS_601,
        KIND_COUNT,
    };

    InjectedFault() = delete;

    static constexpr const char* kHeader = "x-injected-fault";
    // Longer than the stress run's client waits for a reply.
    static constexpr std::chrono::milliseconds kTimeOutDelay { 1500 };

    static const char* name(Kind kind);
    // KIND_COUNT for an unknown name.
    static Kind fromName(std::string_view name);
    // The reply that replaces `normal` for the kind (never REFUSED, which the client does).
    static ScriptedReply apply(Kind kind, const ScriptedReply& normal);
};

} // namespace test
