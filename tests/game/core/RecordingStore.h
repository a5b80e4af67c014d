/*
 * Gives a test an in-memory store that also logs how it was used. RecordingStore notes each access
 * and leaves the storing to its base class, so values behave as usual while the order of calls can
 * be compared. StoreScope makes it the store that code reaches through the services, and takes it
 * out again when the test ends.
 */
#pragma once

#include "engine/services/MemoryKeyValueStore.h"
#include "engine/services/MemorySecureStore.h"
#include "engine/services/Services.h"

#include <memory>
#include <string>
#include <vector>

// A key-value store that keeps every access as "get:Key", "set:Key", "has:Key",
// "delete:Key" or "flush", in order.
class RecordingStore : public eng::MemoryKeyValueStore {
public:
    // The base class reads first, and note() then logs the key and hands the value through
    // unchanged. A read that falls back to the default is logged as well.
    int getInt(const std::string& key, int fallback) override { return note("get:", key, MemoryKeyValueStore::getInt(key, fallback)); }
    float getFloat(const std::string& key, float fallback) override { return note("get:", key, MemoryKeyValueStore::getFloat(key, fallback)); }
    double getDouble(const std::string& key, double fallback) override { return note("get:", key, MemoryKeyValueStore::getDouble(key, fallback)); }
    bool getBool(const std::string& key, bool fallback) override { return note("get:", key, MemoryKeyValueStore::getBool(key, fallback)); }
    std::string getString(const std::string& key, const std::string& fallback) override { return note("get:", key, MemoryKeyValueStore::getString(key, fallback)); }

    // Logged before it is stored. The 0 only satisfies note()'s last parameter and its result is
    // dropped.
    void setInt(const std::string& key, int value) override { note("set:", key, 0); MemoryKeyValueStore::setInt(key, value); }
    void setFloat(const std::string& key, float value) override { note("set:", key, 0); MemoryKeyValueStore::setFloat(key, value); }
    void setDouble(const std::string& key, double value) override { note("set:", key, 0); MemoryKeyValueStore::setDouble(key, value); }
    void setBool(const std::string& key, bool value) override { note("set:", key, 0); MemoryKeyValueStore::setBool(key, value); }
    void setString(const std::string& key, const std::string& value) override { note("set:", key, 0); MemoryKeyValueStore::setString(key, value); }

    bool hasKey(const std::string& key) override { return note("has:", key, MemoryKeyValueStore::hasKey(key)); }
    void deleteKey(const std::string& key) override { note("delete:", key, 0); MemoryKeyValueStore::deleteKey(key); }
    // Only logged; the base class is not called.
    void flush() override { ops.push_back("flush"); }

    // Public so that a test can clear it and then compare just the calls that follow.
    std::vector<std::string> ops;

private:
    // A template so that one helper serves all value types; the result passes through by value.
    template <class T>
    T note(const char* what, const std::string& key, T result)
    {
        ops.push_back(what + key);
        return result;
    }
};

// Installs a fresh recording store and protected storage for one test.
struct StoreScope {
    // The members below are initialised before this body runs, so both stores already exist here.
    StoreScope()
    {
        eng::Services::setStore(store);
        eng::Services::setSecureStore(secure);
    }
    // Runs before the members are destroyed, so the services are reset while this scope still
    // holds both stores.
    ~StoreScope() { eng::Services::reset(); }

    std::shared_ptr<RecordingStore> store = std::make_shared<RecordingStore>();
    std::shared_ptr<eng::MemorySecureStore> secure = std::make_shared<eng::MemorySecureStore>();
};
