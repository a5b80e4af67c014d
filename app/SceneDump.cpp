/*
 * Renders a node tree as indented JSON text in two stages: toJson builds the whole value
 * recursively, then print lays it out with its own key order and line breaks. Facts that do not
 * apply to a node are left out as keys, whereas a coordinate that is not finite stays as null.
 * Nothing is written to disk until the complete text exists, and write reports failure through its
 * result and `error`.
 */
#include "app/SceneDump.h"

#include "app/NodeInfo.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Node.h"

#include <picojson.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace korvel::SceneDump {

namespace {

// Coordinates snap to sixteenths, which binary floating point holds exactly: 1.3 times 16 is 20.8,
// rounds to 21 and gives 1.3125. Tiny float differences then rarely change a dump.
constexpr double kCoordinateSteps = 16;

// A coordinate that is not finite (a node scaled by NaN) is null: JSON has no
// such number, and the JSON value refuses it.
picojson::value number(double value)
{
    // Rounding passes NaN and infinity through, so a single check afterwards covers them.
    const double rounded = std::round(value * kCoordinateSteps) / kCoordinateSteps;
    return std::isfinite(rounded) ? picojson::value(rounded) : picojson::value();
}

picojson::value rectJson(const eng::Rect& rect)
{
    picojson::object object;
    object["x"] = number(rect.origin.x);
    object["y"] = number(rect.origin.y);
    object["width"] = number(rect.size.width);
    object["height"] = number(rect.size.height);
    return picojson::value(object);
}

// The same rectangle in frame pixels, origin top-left as in a screenshot: what
// `down`, `move` and `up` take.
std::optional<eng::Rect> frameRect(const eng::Rect& world)
{
    const eng::GLView* view = eng::Director::getInstance().getOpenGLView();
    if (!view)
        return std::nullopt;
    const float sx = view->getScaleX();
    // World y grows upwards and frame y downwards, so the top edge is measured from the frame
    // height. With a height of 640 and a scale of 2, a rectangle at y 100 and 50 high has its top
    // at 150, which lands at 640 - 300 = 340 and is 100 pixels high.
    const float sy = view->getScaleY();
    return eng::Rect(world.origin.x * sx, view->getFrameSize().height - world.getMaxY() * sy, world.size.width * sx,
        world.size.height * sy);
}

} // namespace

picojson::value toJson(const eng::Node& node)
{
    picojson::object object;
    object["kind"] = picojson::value(NodeInfo::kind(node));
    object["name"] = picojson::value(node.getName());
    object["tag"] = picojson::value(static_cast<double>(node.getTag()));
    object["localZ"] = picojson::value(static_cast<double>(node.getLocalZOrder()));
    object["globalZ"] = number(node.getGlobalZOrder());
    const eng::Rect world = NodeInfo::worldRect(node);
    object["rect"] = rectJson(world);
    // Without a GL view there is no frame to map to, and the key is omitted.
    if (const std::optional<eng::Rect> pixels = frameRect(world))
        object["frameRect"] = rectJson(*pixels);
    object["visible"] = picojson::value(node.isVisible());
    object["opacity"] = picojson::value(static_cast<double>(node.getOpacity()));
    if (const auto enabled = NodeInfo::enabled(node))
        object["enabled"] = picojson::value(*enabled);
    if (const auto text = NodeInfo::text(node))
        object["text"] = picojson::value(*text);
    if (const auto image = NodeInfo::image(node))
        object["image"] = picojson::value(*image);
    picojson::array children;
    // Children appear in drawing order, so a later sibling is drawn over an earlier one.
    for (const eng::Node* child : node.getSortedChildren())
        children.push_back(toJson(*child));
    object["children"] = picojson::value(children);
    return picojson::value(object);
}

namespace {

// Keys in reading order: what a node is, then where, then its children last, so a
// person reads a node before what is inside it.
const char* const kKeyOrder[] = { "kind", "name", "tag", "localZ", "globalZ", "rect", "frameRect", "x", "y", "width",
    "height",
    "visible", "opacity", "enabled", "text", "image", "children" };

// The JSON object is a map sorted by key, so reading order has to be imposed here. Keys missing
// from the table follow in alphabetical order; a key added to toJson is therefore printed even
// before it is listed.
std::vector<std::string> orderedKeys(const picojson::object& object)
{
    std::vector<std::string> keys;
    for (const char* key : kKeyOrder)
        if (object.count(key))
            keys.emplace_back(key);
    for (const auto& [key, value] : object)
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(key);
    return keys;
}

// The opening bracket goes wherever the text stands, so `depth` only affects the lines after it:
// at depth 1 members are indented by four spaces and the closing bracket by two.
void print(std::string& out, const picojson::value& value, int depth)
{
    const std::string indent(static_cast<std::size_t>(depth + 1) * 2, ' ');
    const std::string closing(static_cast<std::size_t>(depth) * 2, ' ');
    if (value.is<picojson::object>()) {
        const auto& object = value.get<picojson::object>();
        const std::vector<std::string> keys = orderedKeys(object);
        out += "{";
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // The separator is written before each entry but the first, which avoids a trailing
            // comma. The key goes through the JSON serialiser for its quotes and escapes.
            out += (i ? ",\n" : "\n") + indent + picojson::value(keys[i]).serialize() + ": ";
            print(out, object.at(keys[i]), depth + 1);
        }
        // An empty object or array closes at once, on the same line.
        out += keys.empty() ? "}" : "\n" + closing + "}";
    } else if (value.is<picojson::array>()) {
        const auto& array = value.get<picojson::array>();
        out += "[";
        for (std::size_t i = 0; i < array.size(); ++i) {
            out += (i ? ",\n" : "\n") + indent;
            print(out, array[i], depth + 1);
        }
        out += array.empty() ? "]" : "\n" + closing + "]";
    } else {
        out += value.serialize();
    }
}

} // namespace

std::string toText(const eng::Node& root)
{
    std::string out;
    print(out, toJson(root), 0);
    return out + "\n";
}

bool write(const eng::Node& root, const std::string& path, std::string& error)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << toText(root);
    // Closing flushes the buffer, so the test below also sees an error that appears only then,
    // such as a full disk. A file that could not be opened fails the same test.
    out.close();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace korvel::SceneDump
