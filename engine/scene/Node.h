#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"
#include "engine/scene/DrawCommand.h"
#include "engine/scene/Factory.h"
#include "engine/scene/NodeAttachment.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Action;
class Renderer;
class TouchListener;

// The element of the scene tree. Coordinates are in design units with y up; a
// node's own space has its origin at the lower-left corner of its content.
//
// Children are kept in arrival order (`getChildren`); drawing and touch order is
// by local z, equal z keeping arrival order, children with negative z below the
// parent and the rest above it. A non-zero global z takes a node out of that
// order: drawing and touch sort by global z first and tree order second.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init() { return true; }

    // ---- tree
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);

    Node* getParent() const { return m_parent; }
    // Arrival order. These four lookups are virtual so that a container that keeps
    // its content in an inner node (a scroll view) answers for that content.
    virtual const std::vector<Node*>& getChildren() const;
    virtual std::size_t getChildrenCount() const { return m_children.size() - m_childHoles; }
    // Local z order, arrival order for equal z.
    const std::vector<Node*>& getSortedChildren() const;
    // First direct child with the tag or name, in arrival order; O(1).
    virtual Node* getChildByTag(int tag) const;
    virtual Node* getChildByName(const std::string& name) const;
    template <class T>
    T* getChildByTag(int tag) const { return dynamic_cast<T*>(getChildByTag(tag)); }
    template <class T>
    T* getChildByName(const std::string& name) const { return dynamic_cast<T*>(getChildByName(name)); }
    bool isAncestorOf(const Node* node) const;

    int getTag() const { return m_tag; }
    void setTag(int tag);
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name);

    int getLocalZOrder() const { return m_localZOrder; }
    void setLocalZOrder(int z);
    float getGlobalZOrder() const { return m_globalZOrder; }
    void setGlobalZOrder(float z) { m_globalZOrder = z; }
    // Position in drawing order among siblings of equal z (for tests and touch order).
    uint64_t getOrderOfArrival() const { return m_orderOfArrival; }

    // ---- geometry
    Vec2 getPosition() const { return m_position; }
    virtual void setPosition(Vec2 position) { m_position = position; }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    Vec2 getAnchorPoint() const { return m_anchorPoint; }
    virtual void setAnchorPoint(Vec2 anchor) { m_anchorPoint = anchor; }
    Vec2 getAnchorPointInPoints() const { return { m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height }; }
    // When set, the position is the lower-left corner; scale and rotation still pivot on the anchor.
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }
    void setIgnoreAnchorPointForPosition(bool ignore) { m_ignoreAnchorPointForPosition = ignore; }
    Size getContentSize() const { return m_contentSize; }
    virtual void setContentSize(Size size) { m_contentSize = size; }

    float getScale() const { return m_scaleX; }
    virtual void setScale(float scale) { m_scaleX = m_scaleY = scale; }
    void setScale(float scaleX, float scaleY) { setScaleX(scaleX); setScaleY(scaleY); }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    virtual void setScaleX(float scale) { m_scaleX = scale; }
    virtual void setScaleY(float scale) { m_scaleY = scale; }
    // Degrees, clockwise positive as seen on screen.
    float getRotation() const { return m_rotation; }
    virtual void setRotation(float degrees) { m_rotation = degrees; }

    bool isVisible() const { return m_visible; }
    virtual void setVisible(bool visible) { m_visible = visible; }

    // Opacity and colour reach children only from a node that cascades them.
    uint8_t getOpacity() const { return m_opacity; }
    virtual void setOpacity(uint8_t opacity) { m_opacity = opacity; }
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    void setCascadeOpacityEnabled(bool enabled) { m_cascadeOpacity = enabled; }
    uint8_t getDisplayedOpacity() const;
    Color3B getColor() const { return m_color; }
    virtual void setColor(Color3B color) { m_color = color; }
    bool isCascadeColorEnabled() const { return m_cascadeColor; }
    void setCascadeColorEnabled(bool enabled) { m_cascadeColor = enabled; }
    Color3B getDisplayedColor() const;

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The content rectangle transformed into the parent's space (axis-aligned box).
    Rect getBoundingBox() const;

    // ---- lifecycle
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void onExitTransitionDidStart();
    // Stops the subtree's actions and timers at once.
    virtual void cleanup();
    bool isRunning() const { return m_running; }

    // ---- actions
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;
    std::size_t getNumberOfRunningActionsByTag(int tag) const;

    // ---- timers (see Scheduler for the semantics), keyed by name per node
    using TimerCallback = std::function<void(float)>;
    void schedule(TimerCallback callback, const std::string& key);
    void schedule(TimerCallback callback, float interval, const std::string& key);
    void schedule(TimerCallback callback, float interval, unsigned repeat, float delay, const std::string& key);
    void scheduleOnce(TimerCallback callback, float delay, const std::string& key);
    // Calls the virtual update(dt) every frame under the key "update".
    void scheduleUpdate();
    virtual void update(float dt) { (void)dt; }
    void unschedule(const std::string& key);
    void unscheduleUpdate() { unschedule(kUpdateKey); }
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    // Pause or resume this node's actions and timers (not its children's).
    void pause();
    void resume();

    // ---- touch listeners (one by one, ordered by this node's place in the tree)
    void addTouchListener(TouchListener* listener);
    void removeTouchListener(TouchListener* listener);
    void removeAllTouchListeners();
    const RefVector<TouchListener>& getTouchListeners() const { return m_touchListeners; }

    // ---- attachments of other engine levels, in the order added; adding one that
    // hangs on another node moves it here
    void addAttachment(NodeAttachment* attachment);
    void removeAttachment(NodeAttachment* attachment);
    const RefVector<NodeAttachment>& getAttachments() const { return m_attachments; }
    template <class T>
    T* getAttachment() const
    {
        for (NodeAttachment* attachment : m_attachments)
            if (auto* found = dynamic_cast<T*>(attachment))
                return found;
        return nullptr;
    }

    // ---- drawing
    // Draws the subtree: collects what is visible in drawing order, sorts by
    // global z when any is set, then draws each entry.
    void visit(Renderer& renderer, const AffineTransform& parentTransform = AffineTransform::identity(),
        uint8_t parentOpacity = 255, Color3B parentColor = Color3B::WHITE);
    // Adds this visible subtree to the list; nodes that group their children override it.
    virtual void collectDraws(DrawList& list, const AffineTransform& parentTransform, uint8_t parentOpacity,
        Color3B parentColor);
    // Draws this node's own content; the plain node has none.
    virtual void draw(Renderer& renderer, const DrawCommand& command) { (void)renderer; (void)command; }
    // Where draw() can touch, in this node's space; none (the default) when that is
    // not known, so the node is never culled. Only the node itself, not its children.
    virtual std::optional<Rect> getDrawBounds() const { return std::nullopt; }
    static void drawList(Renderer& renderer, DrawList& list);
    static void sortByGlobalZ(DrawList& list);

protected:
    Node();
    ~Node() override;

    static constexpr const char* kUpdateKey = "update";
    void collectChildrenDraws(DrawList& list, const AffineTransform& transform, uint8_t opacity, Color3B color,
        bool negative);
    DrawCommand makeCommand(const AffineTransform& transform, uint8_t opacity, Color3B color) const;
    // The list culls, and this node's own drawing under `transform` misses its rectangle.
    bool isCulled(const DrawList& list, const AffineTransform& transform) const;
    uint8_t childOpacity(uint8_t displayed) const { return m_cascadeOpacity ? displayed : 255; }
    Color3B childColor(Color3B displayed) const { return m_cascadeColor ? displayed : Color3B::WHITE; }

private:
    template <class Fn>
    void forEachChildCopy(Fn&& fn);
    void indexChild(Node* child);
    void unindexChild(Node* child);
    static void insertInArrivalOrder(std::vector<Node*>& list, Node* node);
    void detachChild(Node* child, bool cleanup);
    void insertSorted(Node* child);
    void unlinkChild(Node* child);
    void compactChildren() const;

    Node* m_parent { nullptr };
    // Each retained. A removal leaves a hole (null) in both lists rather than
    // shifting the rest, so removing any child is O(1); the holes are closed in
    // one pass the next time a list is read. Holes at the end are popped at once.
    mutable std::vector<Node*> m_children;
    mutable std::size_t m_childHoles { 0 };
    mutable std::vector<Node*> m_sortedChildren;
    mutable std::size_t m_sortedHoles { 0 };
    // The sorted list is rebuilt when a child's z changed; otherwise a new child
    // is inserted in place.
    mutable bool m_sortedDirty { false };
    // Where this node sits in its parent's two lists.
    mutable std::size_t m_indexInParent { 0 };
    mutable std::size_t m_sortedIndex { 0 };
    std::unordered_map<std::string, std::vector<Node*>> m_childrenByName;
    std::unordered_map<int, std::vector<Node*>> m_childrenByTag;

    int m_tag { INVALID_TAG };
    std::string m_name;
    int m_localZOrder { 0 };
    float m_globalZOrder { 0 };
    uint64_t m_orderOfArrival { 0 };

    Vec2 m_position;
    Vec2 m_anchorPoint;
    bool m_ignoreAnchorPointForPosition { false };
    Size m_contentSize;
    float m_scaleX { 1 };
    float m_scaleY { 1 };
    float m_rotation { 0 };
    bool m_visible { true };
    uint8_t m_opacity { 255 };
    bool m_cascadeOpacity { false };
    Color3B m_color;
    bool m_cascadeColor { false };
    bool m_running { false };

    RefVector<TouchListener> m_touchListeners;
    RefVector<NodeAttachment> m_attachments;
};

} // namespace eng
