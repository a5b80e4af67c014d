#pragma once

#include "engine/base/RefPtr.h"

#include <vector>

namespace eng {

class NodeAttachment;
class PhysicsBody;
class PhysicsContactListener;
class Scene;

// Every body and contact listener that is on a node, kept as they are attached
// and detached, so a world finds its few members without walking a tree of
// thousands of nodes each frame. Main thread only, like the scene tree.
class PhysicsRegistry {
public:
    static void attachedChanged(PhysicsBody* body);
    static void attachedChanged(PhysicsContactListener* listener);
    static void forget(PhysicsBody* body);
    static void forget(PhysicsContactListener* listener);

    // The members in the scene's tree, replacing the vectors' contents (their
    // capacity is kept), each in drawing order: a node's attachments come after
    // its children of negative z and before the rest, in the order they were added.
    static void collect(const Scene& scene, std::vector<RefPtr<PhysicsBody>>& bodies,
        std::vector<RefPtr<PhysicsContactListener>>& listeners);

    // Whether `a` comes before `b` in the drawing order of the tree they share.
    static bool drawsBefore(const NodeAttachment& a, const NodeAttachment& b);
};

} // namespace eng
