#pragma once

#include <string>

namespace eng {

// What came back for one request.
struct HttpResponse {
    // True when the transfer completed with a 2xx status and a body that is not
    // empty; a time-out, a refused or dropped connection, another status or an
    // empty body all count as failed (errorText says which).
    bool succeeded { false };
    // The HTTP status, 0 when no status line arrived.
    long statusCode { 0 };
    std::string body;
    std::string errorText;
    // The request's tag text, unchanged.
    std::string tag;
};

} // namespace eng
