#pragma once

#include "game/core/KRGameState.h"

#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

namespace test {

// Counts (the integers) are never below zero; balances (the floats) are numbers,
// and may be below zero: a sign-in leaves -50 coins until the player's stats arrive.
template <class T>
void checkStoredNumber(std::vector<std::string>& faults, const char* key, const T& value)
{
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        const bool malformed = std::is_floating_point_v<T> ? !std::isfinite(static_cast<double>(value)) : value < 0;
        if (malformed)
            faults.push_back(std::string(key) + " = " + std::to_string(value));
    }
}

// Every stored count below zero and every stored balance that is not a number: "key = value" each.
// Header only: it reads the game's state, which the support library does not link.
inline std::vector<std::string> malformedStoredGameState()
{
    std::vector<std::string> faults;
#define KR_CHECK_GETTER(type, key, fallback, getter) checkStoredNumber(faults, #key, KRGameState::getter());
#define KR_CHECK_PAIR(type, key, fallback, getter, setter) KR_CHECK_GETTER(type, key, fallback, getter)
#define KR_SKIP_KEY(type, key, fallback)
    KR_GAME_STATE_TABLE(KR_CHECK_PAIR, KR_CHECK_GETTER, KR_SKIP_KEY)
#undef KR_CHECK_PAIR
#undef KR_CHECK_GETTER
#undef KR_SKIP_KEY
    return faults;
}

} // namespace test
