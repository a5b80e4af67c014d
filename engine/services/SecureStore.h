#pragma once

#include <cstddef>
#include <functional>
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
    // Stores a secret without holding up the caller, and tells `stored`, on the
    // main thread, whether it is kept durably. From the call on, every get of the
    // name gives the new value until the store knows the write failed; then it
    // gives what was kept before, as after a failed set. A later set or remove
    // of the same name wins. A store whose writes are done at once (this
    // default) calls `stored` before returning. Called on the main thread.
    virtual void setThen(const std::string& name, const std::string& value, std::function<void(bool stored)> stored)
    {
        stored(set(name, value));
    }
    // From the call on, the secret is gone for every get; a store may finish
    // removing it from the disk later, in order with its other writes.
    virtual void remove(const std::string& name) = 0;
    // setThen's writes whose outcome has not reached its caller yet.
    virtual std::size_t pendingCount() const { return 0; }
};

} // namespace eng
