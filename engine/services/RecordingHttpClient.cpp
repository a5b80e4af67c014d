/*
 * Keeps sent requests and a parallel list of answered flags; one index addresses both, so they
 * must grow and clear together. Answering sets the flag, then posts the completion to the channel.
 */
#include "engine/services/RecordingHttpClient.h"

#include <algorithm>

namespace eng {

void RecordingHttpClient::send(HttpRequest request)
{
    m_requests.push_back(std::move(request));
    m_answered.push_back(false);
}

bool RecordingHttpClient::respond(std::size_t index, HttpResponse response)
{
    if (index >= m_requests.size() || m_answered[index])
        return false;
    m_answered[index] = true;
    response.tag = m_requests[index].getTag();
    // A request without a completion still counts as answered; nothing is posted for it.
    if (HttpRequest::Completion completion = m_requests[index].getCompletion())
        m_channel.post([completion = std::move(completion), response = std::move(response)] { completion(response); });
    return true;
}

bool RecordingHttpClient::respondWithBody(std::size_t index, std::string body)
{
    HttpResponse response;
    // An empty body gives succeeded = false, although the status stays 200.
    response.succeeded = !body.empty();
    response.statusCode = 200;
    response.body = std::move(body);
    return respond(index, std::move(response));
}

std::size_t RecordingHttpClient::pendingCount() const
{
    return static_cast<std::size_t>(std::count(m_answered.begin(), m_answered.end(), false));
}

void RecordingHttpClient::clear()
{
    // Indices start again from 0 after this.
    m_requests.clear();
    m_answered.clear();
}

} // namespace eng
