#pragma once

#include <string>

// A server name and the value it maps to.
template <class Value>
struct NamedValue {
    const char* name;
    Value value;
};

// The value of the first entry whose name equals the text exactly, else none.
template <class Value, std::size_t N>
Value valueForName(const NamedValue<Value> (&table)[N], const std::string& text, Value none)
{
    for (const NamedValue<Value>& entry : table) {
        if (text == entry.name)
            return entry.value;
    }
    return none;
}
