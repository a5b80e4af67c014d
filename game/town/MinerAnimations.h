#pragma once

#include <string>

namespace eng {
class Action;
class Animate;
} // namespace eng

// The hired miners' frame animations, from the sprite sheets named after each
// miner: the board's idle loop, the map's digging loop and the hired sequence
// both show once a shift starts or ends.
class MinerAnimations {
public:
    MinerAnimations() = delete;

    // The format with the miner's name in place of its "%s".
    static std::string named(const char* format, const std::string& name);
    // Forever.
    static eng::Action* idle(const std::string& name);
    static eng::Action* digging(const std::string& name, float frameDelay);
    // Once; the last frame stays.
    static eng::Animate* hired(const std::string& name);
};
