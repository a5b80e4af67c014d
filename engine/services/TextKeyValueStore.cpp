/*
 * Turns the typed reads and writes of a key-value store into reads and writes of one text per key,
 * through the back-end's readText and writeText. A getter gives the caller's default in two cases:
 * the key has no text, or its text does not convert to the wanted type. Nothing is cached here, so
 * each get asks the back-end again.
 */
#include "engine/services/TextKeyValueStore.h"

#include "engine/services/StoredText.h"

namespace eng {

int TextKeyValueStore::getInt(const std::string& key, int defaultValue)
{
    const auto text = readText(key);
    return text ? StoredText::toInt(*text).value_or(defaultValue) : defaultValue;
}

float TextKeyValueStore::getFloat(const std::string& key, float defaultValue)
{
    const auto text = readText(key);
    return text ? StoredText::toFloat(*text).value_or(defaultValue) : defaultValue;
}

double TextKeyValueStore::getDouble(const std::string& key, double defaultValue)
{
    const auto text = readText(key);
    return text ? StoredText::toDouble(*text).value_or(defaultValue) : defaultValue;
}

bool TextKeyValueStore::getBool(const std::string& key, bool defaultValue)
{
    const auto text = readText(key);
    return text ? StoredText::toBool(*text).value_or(defaultValue) : defaultValue;
}

// Needs no conversion, so the default stands in only for a missing key; a stored empty string
// comes back as empty.
std::string TextKeyValueStore::getString(const std::string& key, const std::string& defaultValue)
{
    return readText(key).value_or(defaultValue);
}

void TextKeyValueStore::setInt(const std::string& key, int value) { writeText(key, StoredText::fromInt(value)); }
void TextKeyValueStore::setFloat(const std::string& key, float value) { writeText(key, StoredText::fromFloat(value)); }
void TextKeyValueStore::setDouble(const std::string& key, double value) { writeText(key, StoredText::fromDouble(value)); }
void TextKeyValueStore::setBool(const std::string& key, bool value) { writeText(key, StoredText::fromBool(value)); }

} // namespace eng
