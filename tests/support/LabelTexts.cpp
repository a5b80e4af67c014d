/*
 * Builds repeatable sample texts of 2 to 15 words, some with non-ASCII characters, from the index
 * alone.
 */
#include "tests/support/LabelTexts.h"

#include <iterator>

namespace test {

std::vector<std::string> labelTexts(int count)
{
    static const char* const words[] = { "Gold", "silver", "coal", "ladder", "lantern", "dynamite", "miner\u2019s",
        "pick", "water", "bread", "\u2013", "streak", "caravan", "shop", "Glinter", "42", "tiles", "map" };
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        std::string text;
        const int length = 2 + i % 14;
        for (int w = 0; w < length; ++w) {
            // Text 1 takes words 7, 10 and 13: "pick", a dash and "shop". Each sixth word ends a
            // line.
            text += words[(i * 7 + w * 3) % std::size(words)];
            text += (w % 6 == 5) ? "\n" : " ";
        }
        texts.push_back(std::move(text));
    }
    return texts;
}

} // namespace test
