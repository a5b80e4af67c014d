#pragma once

#include <map>
#include <string>

namespace eng {

// Named messages to the app's own platform side (share a text, copy to the
// clipboard), each with a map of string parameters.
class JavaBridge {
public:
    using Parameters = std::map<std::string, std::string>;

    virtual ~JavaBridge() = default;

    virtual void sendMessage(const std::string& name, const Parameters& parameters) = 0;
};

} // namespace eng
