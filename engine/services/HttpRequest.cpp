/*
 * Turns a method into its text; the table's order must match HttpMethod.
 */
#include "engine/services/HttpRequest.h"

namespace eng {

const char* httpMethodName(HttpMethod method)
{
    static const char* const names[] = { "GET", "POST", "PUT", "DELETE" };
    return names[static_cast<int>(method)];
}

} // namespace eng
