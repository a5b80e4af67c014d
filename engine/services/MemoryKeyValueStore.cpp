#include "engine/services/MemoryKeyValueStore.h"

#include "engine/services/StoredText.h"

namespace eng {

const std::string* MemoryKeyValueStore::find(const std::string& key) const
{
    auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}

int MemoryKeyValueStore::getInt(const std::string& key, int defaultValue)
{
    const std::string* text = find(key);
    return text ? StoredText::toInt(*text).value_or(defaultValue) : defaultValue;
}

float MemoryKeyValueStore::getFloat(const std::string& key, float defaultValue)
{
    const std::string* text = find(key);
    return text ? StoredText::toFloat(*text).value_or(defaultValue) : defaultValue;
}

double MemoryKeyValueStore::getDouble(const std::string& key, double defaultValue)
{
    const std::string* text = find(key);
    return text ? StoredText::toDouble(*text).value_or(defaultValue) : defaultValue;
}

bool MemoryKeyValueStore::getBool(const std::string& key, bool defaultValue)
{
    const std::string* text = find(key);
    return text ? StoredText::toBool(*text).value_or(defaultValue) : defaultValue;
}

std::string MemoryKeyValueStore::getString(const std::string& key, const std::string& defaultValue)
{
    const std::string* text = find(key);
    return text ? *text : defaultValue;
}

void MemoryKeyValueStore::setInt(const std::string& key, int value) { m_values[key] = StoredText::fromInt(value); }
void MemoryKeyValueStore::setFloat(const std::string& key, float value) { m_values[key] = StoredText::fromFloat(value); }
void MemoryKeyValueStore::setDouble(const std::string& key, double value) { m_values[key] = StoredText::fromDouble(value); }
void MemoryKeyValueStore::setBool(const std::string& key, bool value) { m_values[key] = StoredText::fromBool(value); }
void MemoryKeyValueStore::setString(const std::string& key, const std::string& value) { m_values[key] = value; }

bool MemoryKeyValueStore::hasKey(const std::string& key)
{
    return find(key) != nullptr;
}

void MemoryKeyValueStore::deleteKey(const std::string& key)
{
    m_values.erase(key);
}

} // namespace eng
