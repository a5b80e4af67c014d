#pragma once

#include <string>
#include <string_view>

// How the HUD turns stored numbers into what it shows and stores, the same under
// any C locale.
class HudNumbers {
public:
    HudNumbers() = delete;

    // Toward zero, held to the int range; NaN gives 0.
    static int truncate(double value);
    // Coins as a whole number: 12.9 shows "12", -3.7 shows "-3".
    static std::string coinText(float coins);
    // The token balance with two decimals: "0.00", "7.50".
    static std::string tokenText(float balance);
    // A bar's value held to 0..100 (NaN gives 0).
    static float clampPercent(float percent);
    static int truncatedPercent(float percent) { return truncate(clampPercent(percent)); }
    // Read as atoi reads: blanks skipped, an optional sign, the digits up to the
    // first other character, none giving 0; beyond the int range it holds at the
    // nearest end.
    static int leadingInteger(std::string_view text);
};
