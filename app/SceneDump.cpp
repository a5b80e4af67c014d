#include "app/SceneDump.h"

#include "app/NodeInfo.h"
#include "engine/scene/Node.h"

#include <picojson.h>

#include <cmath>
#include <fstream>

namespace korvel::SceneDump {

namespace {

constexpr double kCoordinateSteps = 16;

picojson::value number(double value)
{
    return picojson::value(std::round(value * kCoordinateSteps) / kCoordinateSteps);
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

} // namespace

picojson::value toJson(const eng::Node& node)
{
    picojson::object object;
    object["kind"] = picojson::value(NodeInfo::kind(node));
    object["name"] = picojson::value(node.getName());
    object["tag"] = picojson::value(static_cast<double>(node.getTag()));
    object["localZ"] = picojson::value(static_cast<double>(node.getLocalZOrder()));
    object["globalZ"] = number(node.getGlobalZOrder());
    object["rect"] = rectJson(NodeInfo::worldRect(node));
    object["visible"] = picojson::value(node.isVisible());
    object["opacity"] = picojson::value(static_cast<double>(node.getOpacity()));
    if (const auto enabled = NodeInfo::enabled(node))
        object["enabled"] = picojson::value(*enabled);
    if (const auto text = NodeInfo::text(node))
        object["text"] = picojson::value(*text);
    if (const auto image = NodeInfo::image(node))
        object["image"] = picojson::value(*image);
    picojson::array children;
    for (const eng::Node* child : node.getSortedChildren())
        children.push_back(toJson(*child));
    object["children"] = picojson::value(children);
    return picojson::value(object);
}

std::string toText(const eng::Node& root)
{
    return toJson(root).serialize(true);
}

bool write(const eng::Node& root, const std::string& path, std::string& error)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << toText(root);
    out.close();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace korvel::SceneDump
