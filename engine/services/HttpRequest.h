#pragma once

#include <functional>
#include <string>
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

    // Body bytes. A POST or PUT always states its body's length (0 when empty);
    // GET and DELETE send a body only when it is not empty.
    const std::string& getBody() const { return m_body; }
    void setBody(std::string body) { m_body = std::move(body); }
    void setBody(const char* data, std::size_t size) { m_body.assign(data, size); }

    // Free text that comes back in the response, so one completion can serve
    // several kinds of request.
    const std::string& getTag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }

    // Runs on the main thread, in the frame's task step, once per sent request
    // (unless the client is destroyed first).
    const Completion& getCompletion() const { return m_completion; }
    void setCompletion(Completion completion) { m_completion = std::move(completion); }

private:
    HttpMethod m_method { HttpMethod::Get };
    std::string m_url;
    std::vector<std::string> m_headers;
    std::string m_body;
    std::string m_tag;
    Completion m_completion;
};

} // namespace eng
