#pragma once

#include <string>
#include <vector>

namespace eng {
class Node;
}

namespace korvel {

// Finds a node the way play scripts name it: a path of steps separated by '/',
// each `name:NAME`, `tag:NUMBER` or `text:"TEXT"` (the text a label, button title
// or edit box shows; the quotes may be left out when the text holds no '/').
// Each step looks among all descendants of the node the previous step found (the
// first among the scene's): a shown node beats a hidden one, then the shallowest,
// then the first in drawing order.
class NodeFinder {
public:
    struct Step {
        enum class Kind { Name, Tag, Text };
        Kind kind { Kind::Name };
        std::string value;
        int tag { 0 };
    };
    struct Result {
        eng::Node* node { nullptr };
        // Why nothing was found, with the nearest names when a step matched nothing.
        std::string error;
    };

    // False with `error` set when the target does not parse.
    static bool parse(const std::string& target, std::vector<Step>& steps, std::string& error);
    static Result find(eng::Node* root, const std::vector<Step>& steps);
    static Result find(eng::Node* root, const std::string& target);

private:
    static bool matches(const eng::Node& node, const Step& step);
    static std::string nearestNames(eng::Node* root, const Step& step);
};

} // namespace korvel
