#pragma once

#include <picojson.h>

#include <functional>
#include <vector>

namespace fuzz {

// A reader of replies that the fuzzer runs on every reply delivered as data
// under one of its tags. A screen whose reply handler reads a server reply adds
// a row here, so that its handler is fuzzed with the client's own dispatch.
struct ReplyHandler {
    const char* name;
    // Empty: every tag.
    std::vector<int> tags;
    std::function<void(int tag, const picojson::object& reply)> read;
};

const std::vector<ReplyHandler>& replyHandlers();

} // namespace fuzz
