#pragma once

#include "tests/support/InjectedFault.h"

#include "engine/services/HttpClient.h"

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

namespace test {

// An HTTP client that hands each request to the real one, after injecting a
// fault into a share of them (seeded, so a run repeats): a refused connection
// is sent to a port that refuses it, every other kind is asked of the scripted
// server by the InjectedFault header. It also counts the requests still out,
// so a busy overlay can be held against them. Main thread only.
class FaultyHttpClient : public eng::HttpClient {
public:
    // `refusedUrl` is the base address of a refusing port ("http://127.0.0.1:N").
    FaultyHttpClient(std::shared_ptr<eng::HttpClient> inner, std::string serverUrl, std::string refusedUrl,
                     unsigned seed, double share);

    void send(eng::HttpRequest request) override;
    std::size_t pendingCount() const override { return static_cast<std::size_t>(m_inFlight); }

    int inFlight() const { return m_inFlight; }
    int sent() const { return m_sent; }
    int injected(InjectedFault::Kind kind) const { return m_injected[kind]; }

private:
    std::shared_ptr<eng::HttpClient> m_inner;
    std::string m_serverUrl;
    std::string m_refusedUrl;
    std::mt19937 m_random;
    double m_share;
    int m_inFlight { 0 };
    int m_sent { 0 };
    std::array<int, InjectedFault::KIND_COUNT> m_injected {};
};

} // namespace test
