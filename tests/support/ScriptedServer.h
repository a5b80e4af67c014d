#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace test {

// One reply of the scripted game server.
struct ScriptedReply {
    int status { 200 };
    std::string body;
    std::string contentType { "application/json" };
    // Held back this long before the reply goes out (cut short when the server stops).
    std::chrono::milliseconds delay { 0 };
    // Sends the status line and headers, then closes the connection without the body.
    bool drop { false };

    static ScriptedReply json(std::string body, int status = 200);
    static ScriptedReply text(std::string body, int status = 200);
    static ScriptedReply empty(int status = 200);
    static ScriptedReply dropped();
    ScriptedReply after(std::chrono::milliseconds wait) const;
};

// A request as the server received it.
struct RecordedRequest {
    std::string method;
    std::string path;
    // Without the '?'; "" when there was none.
    std::string query;
    // Names in lower case.
    std::multimap<std::string, std::string> headers;
    std::string body;
    std::chrono::steady_clock::time_point receivedAt;

    bool hasHeader(const std::string& name) const;
    // The first value, "" when absent.
    std::string header(const std::string& name) const;
};

// The loopback game server that tests talk to: bound to 127.0.0.1 on a port of
// the system's choosing. Replies are scripted per method and path, optionally
// with the query ("/v1/tiles?x=1"): a queue used up in order, then the standing
// reply (or responder) for that route, then the fallback (404). Every request is recorded.
class ScriptedServer {
public:
    ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;
    ~ScriptedServer();

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>"
    std::string baseUrl() const;
    std::string url(const std::string& target) const { return baseUrl() + target; }

    // Queues one reply for the route ("POST", "/v1/tile-mine").
    void script(const std::string& method, const std::string& target, ScriptedReply reply);
    // The reply for the route once its queue is empty.
    void setStandingReply(const std::string& method, const std::string& target, ScriptedReply reply);
    // A standing reply made from each request (on the server's thread), for replies
    // that answer what was asked whatever the order of the requests.
    using Responder = std::function<ScriptedReply(const RecordedRequest&)>;
    void setResponder(const std::string& method, const std::string& target, Responder responder);
    // The reply for anything unscripted.
    void setFallback(ScriptedReply reply);

    std::vector<RecordedRequest> requests() const;
    std::size_t requestCount() const;
    // How many of the requests were to the path (without the query).
    std::size_t requestsTo(const std::string& path) const;
    // The last request received; an empty one when there was none.
    RecordedRequest lastRequest() const;
    void clearRequests();

private:
    struct Route {
        std::deque<ScriptedReply> queue;
        std::unique_ptr<ScriptedReply> standing;
        Responder responder;
    };

    ScriptedReply replyFor(const RecordedRequest& request);
    // Fills the httplib response.
    void reply(const ScriptedReply& reply, void* response);
    bool waitUnlessStopping(std::chrono::milliseconds delay);

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port { 0 };
    mutable std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stopping { false };
    std::map<std::string, Route> m_routes;
    ScriptedReply m_fallback;
    std::vector<RecordedRequest> m_requests;
};

} // namespace test
