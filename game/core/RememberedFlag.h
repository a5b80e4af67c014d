#pragma once

#include "engine/services/Services.h"

#include <optional>

// A stored flag asked for at every frame, kept in memory once read or written so
// that a steady frame reads no store. Its owner writes the key only through it;
// what it keeps is forgotten when another store is installed.
class RememberedFlag {
public:
    // What was last read or written for the installed store, else `read()`'s answer.
    template <class Read>
    bool get(Read read)
    {
        const unsigned long revision = eng::Services::storeRevision();
        if (!value || revision != readFrom) {
            value = read();
            readFrom = revision;
        }
        return *value;
    }
    // Called once the value has been written to the store.
    void remember(bool written)
    {
        value = written;
        readFrom = eng::Services::storeRevision();
    }

private:
    std::optional<bool> value;
    unsigned long readFrom { 0 };
};
