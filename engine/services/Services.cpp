#include "engine/services/Services.h"

#include "engine/services/MemoryKeyValueStore.h"
#include "engine/services/MemorySecureStore.h"

namespace eng {

namespace {

template <class Interface, class Fallback>
struct Slot {
    std::shared_ptr<Interface> installed;

    Interface& get()
    {
        if (!installed)
            installed = std::make_shared<Fallback>();
        return *installed;
    }
};

Slot<KeyValueStore, MemoryKeyValueStore>& storeSlot()
{
    static Slot<KeyValueStore, MemoryKeyValueStore> slot;
    return slot;
}

Slot<SecureStore, MemorySecureStore>& secureSlot()
{
    static Slot<SecureStore, MemorySecureStore> slot;
    return slot;
}

} // namespace

KeyValueStore& Services::store() { return storeSlot().get(); }
void Services::setStore(std::shared_ptr<KeyValueStore> store) { storeSlot().installed = std::move(store); }

SecureStore& Services::secureStore() { return secureSlot().get(); }
void Services::setSecureStore(std::shared_ptr<SecureStore> store) { secureSlot().installed = std::move(store); }

void Services::reset()
{
    storeSlot().installed.reset();
    secureSlot().installed.reset();
}

} // namespace eng
