#pragma once

#include <optional>
#include <string>

namespace eng {

// The platform's protected storage for secrets (the authorization token). Values
// never pass through the key-value store or the log.
class SecureStore {
public:
    virtual ~SecureStore() = default;

    virtual std::optional<std::string> get(const std::string& name) = 0;
    // Returns false when the secret could not be stored durably.
    virtual bool set(const std::string& name, const std::string& value) = 0;
    virtual void remove(const std::string& name) = 0;
};

} // namespace eng
