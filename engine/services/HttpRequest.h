#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

struct HttpResponse;

enum class HttpMethod { Get, Post, Put, Delete };

// The method's name as it goes on the request line ("GET", "POST", ...).
const char* httpMethodName(HttpMethod method);

// One request for the HTTP client. A plain value: the client keeps its own copy
// when it is sent, so the sender may drop its request at once.
class HttpRequest {
public:
    using Completion = std::function<void(const HttpResponse&)>;

    HttpMethod getMethod() const { return m_method; }
    void setMethod(HttpMethod method) { m_method = method; }

    const std::string& getUrl() const { return m_url; }
    void setUrl(std::string url) { m_url = std::move(url); }

    // Each line is "Name: value", sent in this order.
    const std::vector<std::string>& getHeaders() const { return m_headers; }
    void setHeaders(std::vector<std::string> headers) { m_headers = std::move(headers); }

    // Body bytes. A request has a body once one is set, an empty one too. A POST
    // or PUT always states its body's length (0 when empty or when it has none);
    // GET and DELETE send a body only when it is not empty.
    const std::string& getBody() const { return m_body; }
    bool hasBody() const { return m_hasBody; }
    void setBody(std::string body)
    {
        m_body = std::move(body);
        m_hasBody = true;
    }
    void setBody(const char* data, std::size_t size) { setBody(std::string(data, size)); }

    // Free text that comes back in the response, so one completion can serve
    // several kinds of request.
    const std::string& getTag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }

    // Runs on the main thread, in the frame's task step, once per sent request
    // (unless the client is destroyed first).
    const Completion& getCompletion() const { return m_completion; }
    void setCompletion(Completion completion) { m_completion = std::move(completion); }
    // Moves the completion out, leaving none: a client keeps it on the main
    // thread while the rest of the request travels to its worker.
    Completion takeCompletion() { return std::exchange(m_completion, nullptr); }

private:
    HttpMethod m_method { HttpMethod::Get };
    std::string m_url;
    std::vector<std::string> m_headers;
    std::string m_body;
    bool m_hasBody { false };
    std::string m_tag;
    Completion m_completion;
};

} // namespace eng
