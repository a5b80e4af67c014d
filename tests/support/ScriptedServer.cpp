/*
 * Runs an httplib server on its own thread and answers from replies that the test registers per
 * route. The handler records the request, has replyFor choose an answer, lets an injected fault
 * replace it, and writes it out through reply. Routes, the fallback, recorded requests and the
 * stopping flag are shared between the test and the server's threads, under m_mutex. The
 * constructor returns once the server is running, and the destructor wakes delayed replies before
 * it joins the thread.
 */
#include "tests/support/ScriptedServer.h"

#include "tests/support/InjectedFault.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace test {

namespace {

const char* const kHost = "127.0.0.1";
const int kNotScripted = 404;

// Method and target joined by a space, as in "GET /v1/tiles?x=1". Method names are matched with
// their case, so script them in capitals.
std::string routeKey(const std::string& method, const std::string& target)
{
    return method + " " + target;
}

std::string lowerCase(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 may hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

RecordedRequest record(const httplib::Request& request)
{
    RecordedRequest recorded;
    recorded.method = request.method;
    recorded.path = request.path;
    // The query is cut from the raw target, so it stays as the client encoded it: "/v1/tiles?x=1"
    // gives "x=1".
    if (const auto mark = request.target.find('?'); mark != std::string::npos)
        recorded.query = request.target.substr(mark + 1);
    for (const auto& [name, value] : request.headers)
        recorded.headers.emplace(lowerCase(name), value);
    recorded.body = request.body;
    recorded.receivedAt = std::chrono::steady_clock::now();
    return recorded;
}

} // namespace

ScriptedReply ScriptedReply::json(std::string body, int status)
{
    ScriptedReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

ScriptedReply ScriptedReply::text(std::string body, int status)
{
    ScriptedReply reply = json(std::move(body), status);
    reply.contentType = "text/plain";
    return reply;
}

// The content type remains application/json even though the body is empty.
ScriptedReply ScriptedReply::empty(int status)
{
    return json("", status);
}

ScriptedReply ScriptedReply::dropped()
{
    ScriptedReply reply;
    reply.drop = true;
    return reply;
}

// Works on a copy, so one reply can serve as the base for several delays.
ScriptedReply ScriptedReply::after(std::chrono::milliseconds wait) const
{
    ScriptedReply reply = *this;
    reply.delay = wait;
    return reply;
}

// Names were lowered when recorded, so lowering the argument makes the lookup ignore case.
bool RecordedRequest::hasHeader(const std::string& name) const
{
    return headers.count(lowerCase(name)) > 0;
}

std::string RecordedRequest::header(const std::string& name) const
{
    auto it = headers.find(lowerCase(name));
    return it == headers.end() ? std::string() : it->second;
}

ScriptedServer::ScriptedServer()
    : m_server(std::make_unique<httplib::Server>())
    , m_fallback(ScriptedReply::json(R"({"statusCode":404,"msg":"not scripted"})", kNotScripted))
{
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        const RecordedRequest recorded = record(request);
        {
            // The lock ends with this block because replyFor takes the same mutex, which is not
            // recursive. Recording before replying means a client that has its answer already
            // finds its request in requests().
            std::lock_guard lock(m_mutex);
            m_requests.push_back(recorded);
        }
        // The reply is chosen even when a fault will replace it, so a faulted request still uses
        // up one entry of the route's queue.
        ScriptedReply answer = replyFor(recorded);
        // A fault the client asked for replaces the reply the script holds.
        if (recorded.hasHeader(InjectedFault::kHeader))
            answer = InjectedFault::apply(InjectedFault::fromName(recorded.header(InjectedFault::kHeader)), answer);
        reply(answer, &response);
    };
    // Headers and body go out in separate writes; without this each reply waits
    // for the client's delayed acknowledgement.
    m_server->set_tcp_nodelay(true);
    const char* const anything = ".*";
    m_server->Get(anything, handler);
    m_server->Post(anything, handler);
    m_server->Put(anything, handler);
    m_server->Delete(anything, handler);
    // Binding here rather than on the thread makes the port known, and a failure throwable, before
    // any thread exists.
    m_port = m_server->bind_to_any_port(kHost);
    if (m_port <= 0)
        throw std::runtime_error("the scripted server cannot bind to 127.0.0.1");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // stop() only reaches a server that is already listening.
    while (!m_server->is_running())
        std::this_thread::yield();
}

ScriptedServer::~ScriptedServer()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex so that a delayed reply cannot test the flag, miss the notification
        // and then sleep out its whole delay.
        m_stopping = true;
    }
    // Comes before stop() and join(), since handlers still waiting in a delay would otherwise hold
    // up the shutdown.
    m_stopped.notify_all();
    m_server->stop();
    m_thread.join();
}

std::string ScriptedServer::baseUrl() const
{
    return std::string("http://") + kHost + ":" + std::to_string(m_port);
}

void ScriptedServer::script(const std::string& method, const std::string& target, ScriptedReply reply)
{
    std::lock_guard lock(m_mutex);
    // Appends, so repeated calls for one route are answered in the order they were made; the
    // setters below replace what was there.
    m_routes[routeKey(method, target)].queue.push_back(std::move(reply));
}

void ScriptedServer::setStandingReply(const std::string& method, const std::string& target, ScriptedReply reply)
{
    std::lock_guard lock(m_mutex);
    m_routes[routeKey(method, target)].standing = std::make_unique<ScriptedReply>(std::move(reply));
}

void ScriptedServer::setResponder(const std::string& method, const std::string& target, Responder responder)
{
    std::lock_guard lock(m_mutex);
    // When a route has both a responder and a standing reply, the responder wins.
    m_routes[routeKey(method, target)].responder = std::move(responder);
}

void ScriptedServer::setFallback(ScriptedReply reply)
{
    std::lock_guard lock(m_mutex);
    m_fallback = std::move(reply);
}

ScriptedReply ScriptedServer::replyFor(const RecordedRequest& request)
{
    std::unique_lock lock(m_mutex);
    // For GET /v1/tiles?x=1 the loop tries "GET /v1/tiles?x=1" and then "GET /v1/tiles". A route
    // whose queue has run out, with neither responder nor standing reply, falls through to the
    // next target and finally to the fallback. Without a query both targets are equal, and the
    // second pass changes nothing.
    const std::string withQuery = request.query.empty() ? request.path : request.path + "?" + request.query;
    // The route with the query is the more specific one.
    for (const std::string& target : { withQuery, request.path }) {
        auto it = m_routes.find(routeKey(request.method, target));
        if (it == m_routes.end())
            continue;
        Route& route = it->second;
        if (!route.queue.empty()) {
            ScriptedReply reply = std::move(route.queue.front());
            route.queue.pop_front();
            return reply;
        }
        if (route.responder) {
            // Made outside the lock: a responder may ask the server what it has seen.
            const Responder responder = route.responder;
            lock.unlock();
            return responder(request);
        }
        // Copied rather than moved, so it can answer any number of requests.
        if (route.standing)
            return *route.standing;
    }
    return m_fallback;
}

void ScriptedServer::reply(const ScriptedReply& reply, void* out)
{
    // `out` must point to an httplib::Response; the cast cannot check it.
    auto& response = *static_cast<httplib::Response*>(out);
    // When the server stops during the delay, the response is left as httplib made it, without the
    // scripted status or body.
    if (reply.delay.count() > 0 && !waitUnlessStopping(reply.delay))
        return;
    response.status = reply.status;
    if (reply.drop) {
        // A promised body that never comes: the connection closes after the headers.
        const std::size_t promised = 64;
        response.set_content_provider(promised, reply.contentType,
                                      [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        return;
    }
    response.set_content(reply.body, reply.contentType.c_str());
}

bool ScriptedServer::waitUnlessStopping(std::chrono::milliseconds delay)
{
    std::unique_lock lock(m_mutex);
    // wait_for returns the predicate's last value, true when stopping, so the negation gives true
    // after a full delay. The mutex is released while waiting, which lets other requests be
    // recorded and answered meanwhile.
    return !m_stopped.wait_for(lock, delay, [this] { return m_stopping; });
}

std::vector<RecordedRequest> ScriptedServer::requests() const
{
    std::lock_guard lock(m_mutex);
    // Returns a copy, which the caller can read while the server goes on recording.
    return m_requests;
}

std::size_t ScriptedServer::requestCount() const
{
    std::lock_guard lock(m_mutex);
    return m_requests.size();
}

std::size_t ScriptedServer::requestsTo(const std::string& path) const
{
    std::lock_guard lock(m_mutex);
    return static_cast<std::size_t>(std::count_if(m_requests.begin(), m_requests.end(),
                                                  [&](const RecordedRequest& request) { return request.path == path; }));
}

RecordedRequest ScriptedServer::lastRequest() const
{
    std::lock_guard lock(m_mutex);
    return m_requests.empty() ? RecordedRequest() : m_requests.back();
}

void ScriptedServer::clearRequests()
{
    std::lock_guard lock(m_mutex);
    // Only the record is emptied; routes and what is left in their queues stay.
    m_requests.clear();
}

} // namespace test
