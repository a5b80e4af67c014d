/*
 * Turns a target string into steps and walks the scene tree with them, one search per step, each
 * starting below the node the last one found. Parsing finishes before any search, so a malformed
 * target is reported without touching the tree. When a step matches nothing, the same
 * breadth-first listing is read again to rank the closest names, tags or texts for the error
 * message.
 */
#include "app/NodeFinder.h"

#include "app/NodeInfo.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <set>
#include <utility>

namespace korvel {

namespace {

using Step = NodeFinder::Step;

struct Prefix {
    const char* text;
    Step::Kind kind;
};
const Prefix kPrefixes[] = { { "name:", Step::Kind::Name }, { "tag:", Step::Kind::Tag }, { "text:", Step::Kind::Text } };
constexpr std::size_t kNearestCount = 5;

// Writes a step back in target syntax for error messages; a text is quoted here even when it was
// given bare.
std::string describe(const Step& step)
{
    switch (step.kind) {
    case Step::Kind::Tag:
        return "tag:" + std::to_string(step.tag);
    case Step::Kind::Text:
        return "text:\"" + step.value + "\"";
    default:
        return "name:" + step.value;
    }
}

// A quoted value from `at` (just past the opening quote); `\"` and `\\` escape.
bool readQuoted(const std::string& text, std::size_t& at, std::string& value)
{
    for (; at < text.size(); ++at) {
        const char c = text[at];
        // A backslash takes the next character as it is, whatever it is, so \n yields a plain n.
        // One at the very end has nothing to escape and is kept, and the value then counts as
        // unclosed.
        if (c == '\\' && at + 1 < text.size()) {
            value += text[++at];
        } else if (c == '"') {
            // Leaves the position just past the closing quote, where the caller expects a '/' or
            // the end.
            ++at;
            return true;
        } else {
            value += c;
        }
    }
    return false;
}

// Levenshtein distance, counted in bytes, with one row kept instead of a table. For "cat" and
// "cut" the row goes from 0 1 2 3 through 1 0 1 2 and 2 1 1 2 to 3 2 2 1, and the last cell gives
// 1.
std::size_t editDistance(const std::string& a, const std::string& b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // The old cell must be saved before it is overwritten: it is the diagonal neighbour of
            // the next column.
            const std::size_t above = row[j];
            row[j] = std::min({ row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1) });
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Every node under `root` (not `root` itself), breadth first, in drawing order.
std::vector<std::pair<eng::Node*, int>> descendants(eng::Node* root)
{
    std::vector<std::pair<eng::Node*, int>> out;
    std::deque<std::pair<eng::Node*, int>> queue { { root, 0 } };
    while (!queue.empty()) {
        auto [node, depth] = queue.front();
        queue.pop_front();
        for (eng::Node* child : node->getSortedChildren()) {
            out.emplace_back(child, depth + 1);
            queue.emplace_back(child, depth + 1);
        }
    }
    return out;
}

} // namespace

// On failure `steps` may hold the steps read before the bad one, so callers must go by the result.
// One '/' at the very end is accepted, since the loop stops there.
bool NodeFinder::parse(const std::string& target, std::vector<Step>& steps, std::string& error)
{
    steps.clear();
    std::size_t at = 0;
    while (at < target.size()) {
        const Prefix* prefix = nullptr;
        for (const Prefix& p : kPrefixes)
            if (target.compare(at, std::char_traits<char>::length(p.text), p.text) == 0)
                prefix = &p;
        if (!prefix) {
            error = "a target step starts with name:, tag: or text: (at '" + target.substr(at) + "')";
            return false;
        }
        at += std::char_traits<char>::length(prefix->text);
        Step step;
        step.kind = prefix->kind;
        if (at < target.size() && target[at] == '"') {
            ++at;
            if (!readQuoted(target, at, step.value)) {
                error = "the quoted text in '" + target + "' is not closed";
                return false;
            }
        } else {
            // A bare value runs to the next '/' or the end: in name:Menu/tag:7 the first value is
            // "Menu" and the position is left on the slash.
            const std::size_t slash = target.find('/', at);
            step.value = target.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
            at = slash == std::string::npos ? target.size() : slash;
        }
        if (step.kind == Step::Kind::Tag) {
            const char* end = step.value.data() + step.value.size();
            const auto parsed = std::from_chars(step.value.data(), end, step.tag);
            // from_chars stops at the first character that does not fit, so "7a" parses as 7 and
            // only the end check refuses it. A number too large for int is caught by the error
            // code; "-1" is valid.
            if (step.value.empty() || parsed.ec != std::errc() || parsed.ptr != end) {
                error = "tag:" + step.value + " is not a whole number";
                return false;
            }
        }
        // An empty text is a legitimate target: it matches a label or box that shows nothing.
        if (step.kind != Step::Kind::Text && step.value.empty()) {
            error = "an empty step in '" + target + "'";
            return false;
        }
        steps.push_back(step);
        if (at < target.size()) {
            // Only a quoted value can end before something else, as in text:"OK"x; a bare one
            // stops at a slash or the end.
            if (target[at] != '/') {
                error = "expected '/' after " + describe(step) + " in '" + target + "'";
                return false;
            }
            ++at;
        }
    }
    if (steps.empty())
        error = "no target given";
    return !steps.empty();
}

bool NodeFinder::matches(const eng::Node& node, const Step& step)
{
    switch (step.kind) {
    case Step::Kind::Tag:
        return node.getTag() == step.tag;
    case Step::Kind::Text:
        // A node that has no text at all yields an empty optional, which never equals a string,
        // not even "".
        return NodeInfo::text(node) == step.value;
    default:
        return node.getName() == step.value;
    }
}

NodeFinder::Result NodeFinder::find(eng::Node* root, const std::vector<Step>& steps)
{
    Result result;
    if (!root) {
        result.error = "there is no running scene";
        return result;
    }
    eng::Node* at = root;
    // The walk does not backtrack: once a step has picked its node, a later step that fails below
    // it ends the search, even if another match would have led further. With no steps the root
    // itself is the result.
    for (const Step& step : steps) {
        eng::Node* best = nullptr;
        bool bestShown = false;
        for (auto [node, depth] : descendants(at)) {
            (void)depth; // breadth-first order already puts shallower nodes first
            if (!matches(*node, step))
                continue;
            const bool shown = NodeInfo::isShown(*node);
            // Only a shown node may replace a hidden one, so among equals the first in
            // breadth-first order stays.
            if (!best || (shown && !bestShown)) {
                best = node;
                bestShown = shown;
            }
        }
        if (!best) {
            result.error = "nothing matches " + describe(step) + nearestNames(at, step);
            return result;
        }
        at = best;
    }
    result.node = at;
    return result;
}

NodeFinder::Result NodeFinder::find(eng::Node* root, const std::string& target)
{
    std::vector<Step> steps;
    Result result;
    if (!parse(target, steps, result.error))
        return result;
    return find(root, steps);
}

std::string NodeFinder::nearestNames(eng::Node* root, const Step& step)
{
    // The set sorts by distance and then by label, and drops repeats, so many nodes sharing a name
    // take one place in the list.
    std::set<std::pair<std::size_t, std::string>> ranked;
    const std::string wanted = step.kind == Step::Kind::Tag ? std::to_string(step.tag) : step.value;
    for (auto [node, depth] : descendants(root)) {
        (void)depth;
        std::string candidate;
        // A text step is offered texts, the other kinds names; tags are offered in either case.
        if (step.kind == Step::Kind::Text) {
            if (const auto text = NodeInfo::text(*node); text && !text->empty())
                candidate = "text:\"" + *text + "\"";
        } else if (!node->getName().empty()) {
            candidate = "name:" + node->getName();
        }
        // The prefix is cut off before measuring: "Plya" against name:Play counts 2, one for each
        // swapped letter.
        if (!candidate.empty())
            ranked.emplace(editDistance(wanted, candidate.substr(candidate.find(':') + 1)), candidate);
        if (node->getTag() != eng::Node::INVALID_TAG)
            ranked.emplace(editDistance(wanted, std::to_string(node->getTag())), "tag:" + std::to_string(node->getTag()));
    }
    if (ranked.empty())
        return " (the tree holds no names, tags or texts there)";
    std::string list;
    std::size_t count = 0;
    for (const auto& [distance, name] : ranked) {
        if (count++ == kNearestCount)
            break;
        list += (list.empty() ? "" : ", ") + name;
    }
    return " (nearest: " + list + ")";
}

} // namespace korvel
