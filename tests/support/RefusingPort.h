#pragma once

namespace test {

// A loopback port that refuses every connection for as long as this object
// lives: the port is bound, so no other server (of a test running alongside)
// can take it, and never listened on. Unlike the port of a server that has
// just gone, it cannot be reused before the request that should be refused.
class RefusingPort {
public:
    RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    ~RefusingPort();

    // 0 when no port could be bound.
    int port() const { return m_port; }

private:
    int m_socket { -1 };
    int m_port { 0 };
};

} // namespace test
