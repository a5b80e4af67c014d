#pragma once

#include "engine/services/HttpClient.h"
#include "engine/services/HttpResponse.h"
#include "engine/services/MainThreadChannel.h"

#include <vector>

namespace eng {

// The headless HTTP client: keeps every sent request and answers only when a
// test says so. The answer is queued to the main thread like a real transfer's.
class RecordingHttpClient : public HttpClient {
public:
    void send(HttpRequest request) override;
    // The requests not answered yet.
    std::size_t pendingCount() const override;

    const std::vector<HttpRequest>& requests() const { return m_requests; }
    // Answers the index-th sent request (each at most once); the response's tag
    // is filled from the request. Returns false for an unknown or answered index.
    bool respond(std::size_t index, HttpResponse response);
    // Answers with a 200 and the body.
    bool respondWithBody(std::size_t index, std::string body);
    void clear();

private:
    std::vector<HttpRequest> m_requests;
    std::vector<bool> m_answered;
    MainThreadChannel m_channel;
};

} // namespace eng
