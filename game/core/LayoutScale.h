#pragma once

#include <string>

// The scale that brings a measured length to a target length, for layouts that
// size a node as a fraction of another. A measured length of zero (art without
// size) keeps the node at scale 1 and reports the asset once, so that no NaN or
// infinite scale ever reaches a node.
class LayoutScale {
public:
    LayoutScale() = delete;

    static float fit(float target, float measured, const std::string& asset);
};
