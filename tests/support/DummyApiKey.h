#pragma once

#include <string>

namespace test {

// An API key of the documented shape (six capital letters, an underscore, 41
// lower-case letters or digits, an underscore, five capital letters) that no
// server accepts. Built at run time so that no key-shaped text is in the sources.
inline const std::string kDummyApiKey = std::string("ABCDEF_") + std::string(41, 'a') + "_GHIJK";

} // namespace test
