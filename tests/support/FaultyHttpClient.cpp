/*
 * Decides the fate of each request in send(): it draws from the seeded generator, may alter the
 * URL or headers, wraps the completion to keep the in-flight count, and passes the request to the
 * inner client. The second draw happens only for a chosen request, so the same seed and order of
 * sends give the same faults.
 */
#include "tests/support/FaultyHttpClient.h"

#include "engine/services/HttpRequest.h"
#include "engine/services/HttpResponse.h"

namespace test {

FaultyHttpClient::FaultyHttpClient(std::shared_ptr<eng::HttpClient> inner, std::string serverUrl,
                                   std::string refusedUrl, unsigned seed, double share)
    : m_inner(std::move(inner))
    , m_serverUrl(std::move(serverUrl))
    , m_refusedUrl(std::move(refusedUrl))
    , m_random(seed)
    , m_share(share)
{
}

void FaultyHttpClient::send(eng::HttpRequest request)
{
    ++m_sent;
    ++m_inFlight;
    if (std::uniform_real_distribution<double>(0, 1)(m_random) < m_share) {
        const auto kind = static_cast<InjectedFault::Kind>(
            std::uniform_int_distribution<int>(0, InjectedFault::KIND_COUNT - 1)(m_random));
        ++m_injected[kind];
        const std::string& url = request.getUrl();
        if (kind == InjectedFault::REFUSED && url.rfind(m_serverUrl, 0) == 0) {
            request.setUrl(m_refusedUrl + url.substr(m_serverUrl.size()));
        } else {
            std::vector<std::string> headers = request.getHeaders();
            headers.push_back(std::string(InjectedFault::kHeader) + ": " + InjectedFault::name(kind));
            request.setHeaders(std::move(headers));
        }
    }
    eng::HttpRequest::Completion completion = request.takeCompletion();
    // Captures this, so the client must outlive its requests. The count drops first, so a
    // completion that reads inFlight() no longer finds its own request there.
    request.setCompletion([this, completion = std::move(completion)](const eng::HttpResponse& response) {
        --m_inFlight;
        if (completion)
            completion(response);
    });
    m_inner->send(std::move(request));
}

} // namespace test
