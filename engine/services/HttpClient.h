#pragma once

#include "engine/services/HttpRequest.h"

#include <cstddef>

namespace eng {

// The process-wide HTTP client. send() returns at once; the transfer runs off the
// main thread and the request's completion is queued to the main thread
// (MainThreadQueue), so game code never sees another thread. Several requests
// may be outstanding; completions run in the order the transfers finish.
class HttpClient {
public:
    virtual ~HttpClient() = default;

    virtual void send(HttpRequest request) = 0;
    // The requests sent whose completion has not run yet (main thread).
    virtual std::size_t pendingCount() const = 0;
};

} // namespace eng
