#pragma once

#include <memory>

namespace eng {

class KeyValueStore;
class SecureStore;

// Where the game reaches the platform's services. The desktop program installs the
// real back-ends at start-up; tests install recorders and in-memory variants. A
// service that was never installed is an in-memory (or recording) stand-in, so
// nothing ever dereferences null.
class Services {
public:
    static KeyValueStore& store();
    static void setStore(std::shared_ptr<KeyValueStore> store);

    static SecureStore& secureStore();
    static void setSecureStore(std::shared_ptr<SecureStore> store);

    // Drops every installed service (tests call it between cases).
    static void reset();
};

} // namespace eng
