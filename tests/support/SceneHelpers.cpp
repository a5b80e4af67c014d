/*
 * Hands tests the shared director and converts a node's local middle, (50, 20) for 100 x 40
 * content, to world coordinates.
 */
#include "tests/support/SceneHelpers.h"

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace test {

eng::Director& director() { return eng::Director::getInstance(); }

eng::Vec2 centreOf(const eng::Node* node)
{
    const eng::Size size = node->getContentSize();
    return node->convertToWorldSpace({ size.width / 2, size.height / 2 });
}

} // namespace test
