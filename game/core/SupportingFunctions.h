#pragma once

#include <string>

namespace eng {
class Animate;
}

class SupportingFunctions {
public:
    SupportingFunctions() = delete;

    // The cached frames "<prefix><n>.png" for first..last, delay seconds each,
    // played once. The sheet is not loaded here: its frames must already be in the
    // cache (the launch loads the miners' sheets).
    static eng::Animate* createAnimationForSprite(const std::string& sheet, const std::string& prefix, int first,
                                                  int last, float delay);
};
