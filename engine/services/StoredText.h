#pragma once

#include <optional>
#include <string>

namespace eng {

// Every key-value store keeps values as text, so that a get of another type than
// was set converts the way a settings store does: numbers read from their text,
// booleans as "true"/"false" (or a number, non-zero is true), anything else is
// the caller's default.
namespace StoredText {

std::string fromInt(int value);
std::string fromFloat(float value);
std::string fromDouble(double value);
std::string fromBool(bool value);

std::optional<int> toInt(const std::string& text);
std::optional<float> toFloat(const std::string& text);
std::optional<double> toDouble(const std::string& text);
std::optional<bool> toBool(const std::string& text);

} // namespace StoredText

} // namespace eng
