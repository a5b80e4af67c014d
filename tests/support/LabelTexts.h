#pragma once

#include <string>
#include <vector>

namespace test {

// `count` label texts of 2 to 15 game words, some with line breaks and the
// typographic apostrophe and dash, for text benchmarks and tests.
std::vector<std::string> labelTexts(int count);

} // namespace test
