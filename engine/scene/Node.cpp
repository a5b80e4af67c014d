/*
 * Keeps a tree of nodes and turns it, frame by frame, into an ordered list of draw commands. Each
 * parent holds its children twice, by arrival and by local z, plus indexes by name and tag;
 * adding, removing, renaming and changing z must keep these in step, and reads close holes or
 * re-sort when needed. Enter, exit and cleanup calls run from a node down to its children, while
 * timers and actions are handed to the Director's scheduler and action manager with the node as
 * target. Drawing first collects transforms, opacity and colour down the tree, then sorts by
 * global z if needed, then draws.
 */
#include "engine/scene/Node.h"

#include "engine/scene/Action.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/TouchListener.h"

#include <algorithm>
#include <numeric>
#include <cmath>
#include <numbers>

namespace eng {

namespace {

// One counter serves the whole program, so a child that is removed and added again gets a higher
// number and goes behind its siblings of equal z.
uint64_t nextOrderOfArrival()
{
    static uint64_t counter = 0;
    return ++counter;
}

Scheduler& scheduler()
{
    return Director::getInstance().getScheduler();
}

ActionManager& actionManager()
{
    return Director::getInstance().getActionManager();
}

// Timers and actions of a node wait while it is outside the running tree, and
// for good while its scene is being faded out.
bool startsPaused(const Node* node)
{
    return !node->isRunning() || Director::getInstance().isLeaving(node);
}

// Drops a key once its list is empty. The lookups rely on this: they call front() on whatever list
// they find.
template <class Key>
void eraseFromIndex(std::unordered_map<Key, std::vector<Node*>>& index, const Key& key, Node* node)
{
    auto it = index.find(key);
    if (it == index.end())
        return;
    std::erase(it->second, node);
    if (it->second.empty())
        index.erase(it);
}

// Multiplies two values on a 0 to 255 scale with rounding. 255 leaves the other value unchanged
// and 0 gives 0; 200 and 128 give (25600 + 127) / 255 = 100. The unsigned cast makes the product's
// type explicit before the result is narrowed.
uint8_t multiplyOpacity(uint8_t a, uint8_t b)
{
    return static_cast<uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
}

Color3B multiplyColor(Color3B a, Color3B b)
{
    return { multiplyOpacity(a.r, b.r), multiplyOpacity(a.g, b.g), multiplyOpacity(a.b, b.b) };
}

} // namespace

Node* Node::create()
{
    auto* node = new Node();
    node->init();
    node->autorelease();
    return node;
}

Node::Node() = default;

Node::~Node()
{
    // A node destroyed while still known to the scheduler or the action manager
    // (removed without cleanup) must not be called back.
    scheduler().unscheduleAllForTarget(this);
    actionManager().removeAllActionsFromTarget(this);
    // Nulls are holes left by removals. The parent link is cleared before the release because a
    // child that someone else retains lives on and must not point at a destroyed parent.
    for (Node* child : m_children) {
        if (!child)
            continue;
        child->m_parent = nullptr;
        child->release();
    }
    // Attachments may also outlive the node, so each is told that it no longer hangs on one.
    for (NodeAttachment* attachment : m_attachments)
        attachment->setNode(nullptr);
}

// ---- tree

void Node::addChild(Node* child)
{
    // Keeps the z the child already has. A null child is passed on with z 0 and turned away by the
    // overload that does the work.
    addChild(child, child ? child->m_localZOrder : 0);
}

void Node::addChild(Node* child, int localZOrder, int tag)
{
    // Set before the child is linked, so setTag touches no index and indexChild files the child
    // once, under the new tag.
    if (child)
        child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name)
{
    if (child)
        child->setName(name);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder)
{
    // A child has one parent at a time: one that still hangs somewhere is ignored, not moved, and
    // has to be removed there first.
    if (!child || child->m_parent || child == this)
        return;
    // This reference belongs to the tree; detachChild or the parent's destructor gives it back.
    child->retain();
    child->m_parent = this;
    child->m_localZOrder = localZOrder;
    child->m_orderOfArrival = nextOrderOfArrival();
    // A position in the list, holes included, so it is the raw size and not getChildrenCount().
    child->m_indexInParent = m_children.size();
    m_children.push_back(child);
    insertSorted(child);
    indexChild(child);
    // Runs last, so handlers find the child fully linked and indexed. Under a parent that is not
    // running nothing happens yet; the child enters when the parent's onEnter walks down to it.
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// Appending is enough to keep arrival order here, as the new child has the highest number. Empty
// names and INVALID_TAG are not indexed, so looking those up finds nothing.
void Node::indexChild(Node* child)
{
    if (!child->m_name.empty())
        m_childrenByName[child->m_name].push_back(child);
    if (child->m_tag != INVALID_TAG)
        m_childrenByTag[child->m_tag].push_back(child);
}

void Node::unindexChild(Node* child)
{
    if (!child->m_name.empty())
        eraseFromIndex(m_childrenByName, child->m_name, child);
    if (child->m_tag != INVALID_TAG)
        eraseFromIndex(m_childrenByTag, child->m_tag, child);
}

// A renamed or retagged child keeps its place among its namesakes, so that
// lookups still find the first one added.
void Node::insertInArrivalOrder(std::vector<Node*>& list, Node* node)
{
    // The list must already be in arrival order. With arrivals 3 and 9 in it, a node of arrival 5
    // goes between them and lookups still return 3.
    list.insert(std::upper_bound(list.begin(), list.end(), node,
                    [](const Node* a, const Node* b) { return a->m_orderOfArrival < b->m_orderOfArrival; }),
        node);
}

// The newest child goes after every sibling of its z or lower, so it lands at the
// end unless a sibling has a higher z. One that goes in between waits for the
// next read of the order: a mine that digs out hundreds of tiles below its miner
// in one go sorts once instead of shifting the whole list for each.
void Node::insertSorted(Node* child)
{
    // A rebuild copies m_children, which already has the new child, so there is nothing to place
    // now.
    if (m_sortedDirty)
        return;
    // back() is never null, because leaveHole pops holes off the end. With z values 0, 0, 5 a new
    // child of z 5 is appended, while one of z 0 marks the list for sorting.
    if (m_sortedChildren.empty() || child->m_localZOrder >= m_sortedChildren.back()->m_localZOrder) {
        child->m_sortedIndex = m_sortedChildren.size();
        m_sortedChildren.push_back(child);
        return;
    }
    m_sortedDirty = true;
}

namespace {

// Leaves other entries where they are, so their stored indexes stay valid. It also keeps the last
// entry non-null: removing B from A, B, C gives A, null, C with one hole, and removing C then pops
// both, leaving A and no holes.
void leaveHole(std::vector<Node*>& list, std::size_t index, std::size_t& holes)
{
    list[index] = nullptr;
    ++holes;
    while (!list.empty() && !list.back()) {
        list.pop_back();
        --holes;
    }
}

// Closes all holes in one pass, keeping the order, and renumbers the nodes that moved. The index
// argument returns a reference to the field that stores a node's position in this particular list.
template <class Index>
void closeHoles(std::vector<Node*>& list, std::size_t& holes, Index index)
{
    if (holes == 0)
        return;
    std::erase(list, nullptr);
    for (std::size_t i = 0; i < list.size(); ++i)
        index(list[i]) = i;
    holes = 0;
}

} // namespace

void Node::unlinkChild(Node* child)
{
    leaveHole(m_children, child->m_indexInParent, m_childHoles);
    // While the sorted list waits for a rebuild, children added since are not in it.
    const std::size_t sorted = child->m_sortedIndex;
    // The index alone proves nothing for such a child: it is still 0 or left over from an earlier
    // list, and may name a sibling's slot. Comparing the entry prevents removing the wrong node.
    if (sorted < m_sortedChildren.size() && m_sortedChildren[sorted] == child)
        leaveHole(m_sortedChildren, sorted, m_sortedHoles);
}

void Node::compactChildren() const
{
    closeHoles(m_children, m_childHoles, [](Node* node) -> std::size_t& { return node->m_indexInParent; });
    closeHoles(m_sortedChildren, m_sortedHoles, [](Node* node) -> std::size_t& { return node->m_sortedIndex; });
}

// Returns the live list, free of nulls at the time of the call. A later removal can put a null in
// it and a later addition can reallocate it, so code that changes children while walking needs a
// copy.
const std::vector<Node*>& Node::getChildren() const
{
    compactChildren();
    return m_children;
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (child && child->m_parent == this)
        detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup)
{
    // Kept alive to the end of the frame: the caller may be the child's own handler.
    FrameGuard guard(child);
    // Touches held inside the subtree end first, while it is whole and running;
    // their handlers may remove nodes themselves, this one included.
    if (child->m_running)
        Director::getInstance().getTouchDispatcher().cancelUnder(child);
    if (child->m_parent != this)
        return;
    // The exit calls come while the child is still linked and indexed, so its handlers can reach
    // the parent and siblings.
    if (child->m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup)
        child->cleanup();
    // The exit handlers may have removed it already.
    if (child->m_parent != this)
        return;
    // Unindexing uses the child's current name and tag, and the release gives back the reference
    // taken in addChild, so it comes last.
    unlinkChild(child);
    unindexChild(child);
    child->m_parent = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    // Removes just the first match in arrival order. With no match the null result is ignored by
    // removeChild.
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup)
{
    removeChild(getChildByName(name), cleanup);
}

// Handlers may remove siblings as well, so the end of the list is read afresh each time round. It
// is never a hole, so no null check is needed.
void Node::removeAllChildren(bool cleanup)
{
    // From the newest: each removal pops the end of the list, so clearing is linear.
    while (!m_children.empty())
        detachChild(m_children.back(), cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (m_parent)
        m_parent->removeChild(this, cleanup);
}

const std::vector<Node*>& Node::getSortedChildren() const
{
    // Must come before the copy below: the comparison dereferences each entry and could not cope
    // with a null.
    compactChildren();
    if (m_sortedDirty) {
        m_sortedChildren = m_children;
        // Children are listed in arrival order, so ties broken by arrival keep it
        // among equal z, as a stable sort would, without taking a buffer.
        std::sort(m_sortedChildren.begin(), m_sortedChildren.end(), [](const Node* a, const Node* b) {
            return a->m_localZOrder != b->m_localZOrder ? a->m_localZOrder < b->m_localZOrder
                                                        : a->m_orderOfArrival < b->m_orderOfArrival;
        });
        // unlinkChild finds a node through this index, so it has to follow every new order.
        for (std::size_t i = 0; i < m_sortedChildren.size(); ++i)
            m_sortedChildren[i]->m_sortedIndex = i;
        m_sortedDirty = false;
    }
    return m_sortedChildren;
}

Node* Node::getChildByTag(int tag) const
{
    auto it = m_childrenByTag.find(tag);
    return it == m_childrenByTag.end() ? nullptr : it->second.front();
}

Node* Node::getChildByName(const std::string& name) const
{
    auto it = m_childrenByName.find(name);
    return it == m_childrenByName.end() ? nullptr : it->second.front();
}

// A node is not its own ancestor, and null has none.
bool Node::isAncestorOf(const Node* node) const
{
    for (const Node* p = node ? node->m_parent : nullptr; p; p = p->m_parent)
        if (p == this)
            return true;
    return false;
}

void Node::setTag(int tag)
{
    if (tag == m_tag)
        return;
    // The old entry has to go while m_tag still holds its key; the new one is filed after the
    // change. Without a parent there is no index to update.
    if (m_parent && m_tag != INVALID_TAG)
        eraseFromIndex(m_parent->m_childrenByTag, m_tag, this);
    m_tag = tag;
    if (m_parent && m_tag != INVALID_TAG)
        insertInArrivalOrder(m_parent->m_childrenByTag[m_tag], this);
}

void Node::setName(const std::string& name)
{
    if (name == m_name)
        return;
    // Follows the same order as setTag: erase under the old name, change it, then file under the
    // new one.
    if (m_parent && !m_name.empty())
        eraseFromIndex(m_parent->m_childrenByName, m_name, this);
    m_name = name;
    if (m_parent && !m_name.empty())
        insertInArrivalOrder(m_parent->m_childrenByName[m_name], this);
}

void Node::setLocalZOrder(int z)
{
    if (z == m_localZOrder)
        return;
    // Marks the parent's order stale, so many changes in a frame cost one sort at the next read.
    // The arrival number stays, so a child that returns to its old z also returns to its old place
    // among equals.
    m_localZOrder = z;
    if (m_parent)
        m_parent->m_sortedDirty = true;
}

// ---- colour

uint8_t Node::getDisplayedOpacity() const
{
    // The walk ends at the first ancestor that does not cascade, even if higher ones do. A node at
    // 128 under a cascading parent at 128 shows at 64.
    uint8_t opacity = m_opacity;
    for (const Node* p = m_parent; p && p->m_cascadeOpacity; p = p->m_parent)
        opacity = multiplyOpacity(opacity, p->m_opacity);
    return opacity;
}

Color3B Node::getDisplayedColor() const
{
    // The same walk per channel, governed by the colour flag alone, so a node can cascade opacity
    // without colour or the reverse.
    Color3B color = m_color;
    for (const Node* p = m_parent; p && p->m_cascadeColor; p = p->m_parent)
        color = multiplyColor(color, p->m_color);
    return color;
}

// ---- geometry

AffineTransform Node::getNodeToParentTransform() const
{
    const float radians = m_rotation * std::numbers::pi_v<float> / 180.0f;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    AffineTransform t;
    // Clockwise on screen with y up: x' = x cos + y sin, y' = -x sin + y cos.
    t.a = cosine * m_scaleX;
    t.b = -sine * m_scaleX;
    t.c = sine * m_scaleY;
    t.d = cosine * m_scaleY;
    const Vec2 anchor = getAnchorPointInPoints();
    const Vec2 pivot = m_ignoreAnchorPointForPosition ? m_position + anchor : m_position;
    // Chosen so that the anchor lands exactly on the pivot. For size 100 by 50, anchor 0.5, 0.5,
    // position 200, 100 and scale 2, the anchor is 50, 25 in points, giving tx = 200 - 100 = 100
    // and ty = 100 - 50 = 50.
    t.tx = pivot.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = pivot.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const
{
    // Ancestors multiply from the left, so the node's own transform is applied first and the
    // root's last. Nothing is cached: each call climbs to the root.
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent)
        t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const
{
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const
{
    return getNodeToWorldTransform().apply(nodePoint);
}

Rect Node::getBoundingBox() const
{
    return getNodeToParentTransform().applyToRect(Rect(Vec2(), m_contentSize));
}

// ---- lifecycle

template <class Fn>
void Node::forEachChildCopy(Fn&& fn)
{
    // A handler may add or remove siblings; walk a retained snapshot.
    RefVector<Node> snapshot;
    // The snapshot must hold real nodes, so holes are closed before it is filled.
    compactChildren();
    for (Node* child : m_children)
        snapshot.pushBack(child);
    // A child that an earlier handler removed is skipped, as detachChild has already run its exit
    // calls. One added meanwhile is not in the snapshot and is not visited here.
    for (Node* child : snapshot)
        if (child->m_parent == this)
            fn(child);
}

void Node::onEnter()
{
    // Set before the children enter: a child added by one of their handlers is missed by the
    // snapshot, and addChild enters it only if this flag is already on.
    m_running = true;
    if (!Director::getInstance().isLeaving(this))
        resume();
    forEachChildCopy([](Node* child) { child->onEnter(); });
}

void Node::onEnterTransitionDidFinish()
{
    forEachChildCopy([](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart()
{
    forEachChildCopy([](Node* child) { child->onExitTransitionDidStart(); });
}

void Node::onExit()
{
    // Timers and actions are paused, not dropped, so a node removed without cleanup picks them up
    // again in onEnter when it is added back.
    pause();
    m_running = false;
    forEachChildCopy([](Node* child) { child->onExit(); });
}

void Node::cleanup()
{
    stopAllActions();
    unscheduleAllCallbacks();
    forEachChildCopy([](Node* child) { child->cleanup(); });
}

// ---- actions

Action* Node::runAction(Action* action)
{
    // On a node that is not running yet the action is stored paused, and the resume in onEnter
    // starts it.
    actionManager().addAction(action, this, startsPaused(this));
    return action;
}

void Node::stopAction(Action* action)
{
    actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag)
{
    actionManager().removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag)
{
    actionManager().removeAllActionsByTag(tag, this);
}

void Node::stopAllActions()
{
    actionManager().removeAllActionsFromTarget(this);
}

Action* Node::getActionByTag(int tag) const
{
    return actionManager().getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const
{
    return actionManager().getNumberOfRunningActionsInTarget(this);
}

std::size_t Node::getNumberOfRunningActionsByTag(int tag) const
{
    return actionManager().getNumberOfRunningActionsByTag(this, tag);
}

// ---- timers

void Node::schedule(TimerCallback callback, const std::string& key)
{
    schedule(std::move(callback), 0, key);
}

void Node::schedule(TimerCallback callback, float interval, const std::string& key)
{
    scheduler().schedule(std::move(callback), this, key, interval, startsPaused(this));
}

void Node::schedule(TimerCallback callback, float interval, unsigned repeat, float delay, const std::string& key)
{
    scheduler().schedule(std::move(callback), this, key, interval, repeat, delay, startsPaused(this));
}

void Node::scheduleOnce(TimerCallback callback, float delay, const std::string& key)
{
    scheduler().scheduleOnce(std::move(callback), this, key, delay, startsPaused(this));
}

void Node::scheduleUpdate()
{
    // The callback holds a bare pointer to this node, which is why the destructor has to
    // unschedule everything. Calling update through it reaches the subclass's override.
    schedule([this](float dt) { update(dt); }, kUpdateKey);
}

void Node::unschedule(const std::string& key)
{
    scheduler().unschedule(key, this);
}

void Node::unscheduleAllCallbacks()
{
    scheduler().unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const
{
    return scheduler().isScheduled(key, this);
}

void Node::pause()
{
    scheduler().pauseTarget(this);
    actionManager().pauseTarget(this);
}

void Node::resume()
{
    scheduler().resumeTarget(this);
    actionManager().resumeTarget(this);
}

// ---- touch listeners

void Node::addTouchListener(TouchListener* listener)
{
    // A listener is held at most once per node, so adding it again changes nothing and a single
    // removal is enough.
    if (listener && !m_touchListeners.contains(listener))
        m_touchListeners.pushBack(listener);
}

void Node::removeTouchListener(TouchListener* listener)
{
    m_touchListeners.eraseObject(listener);
}

void Node::removeAllTouchListeners()
{
    m_touchListeners.clear();
}

// ---- attachments

void Node::addAttachment(NodeAttachment* attachment)
{
    if (!attachment || attachment->m_node == this)
        return;
    // Taking the attachment off its old node may drop the last other reference, so this one keeps
    // it alive until the new list holds it.
    RefPtr<NodeAttachment> keep = attachment;
    if (attachment->m_node)
        attachment->m_node->removeAttachment(attachment);
    m_attachments.pushBack(attachment);
    // Called once the attachment is in the list, so whatever runs in response already finds it
    // there.
    attachment->setNode(this);
}

void Node::removeAttachment(NodeAttachment* attachment)
{
    if (!attachment || attachment->m_node != this)
        return;
    RefPtr<NodeAttachment> keep = attachment;
    // Erasing may drop the list's reference, and the local one keeps the attachment valid for the
    // call that follows.
    m_attachments.eraseObject(attachment);
    attachment->setNode(nullptr);
}

// ---- drawing

DrawCommand Node::makeCommand(const AffineTransform& transform, uint8_t opacity, Color3B color) const
{
    DrawCommand command;
    // Building a command leaves the node unchanged, but draw() is not const, so the command needs
    // a mutable pointer.
    command.node = const_cast<Node*>(this);
    command.transform = transform;
    command.opacity = opacity;
    command.color = color;
    command.globalZ = m_globalZOrder;
    return command;
}

bool Node::isCulled(const DrawList& list, const AffineTransform& transform) const
{
    if (!list.cullRect)
        return false;
    const std::optional<Rect> bounds = getDrawBounds();
    if (!bounds)
        return false;
    // The transformed box's axis-aligned extent from its centre: this runs for
    // every node of every frame, so it stays a few multiplications.
    const AffineTransform& t = transform;
    const float halfWidth = std::fabs(bounds->size.width) / 2, halfHeight = std::fabs(bounds->size.height) / 2;
    const float midX = bounds->getMidX(), midY = bounds->getMidY();
    const float x = t.a * midX + t.c * midY + t.tx, y = t.b * midX + t.d * midY + t.ty;
    // Absolute values make this hold for mirrored and rotated nodes. A 100 by 50 box turned by 90
    // degrees has half sizes 50 and 25 and reaches 25 sideways and 50 up and down.
    const float reachX = std::fabs(t.a) * halfWidth + std::fabs(t.c) * halfHeight;
    const float reachY = std::fabs(t.b) * halfWidth + std::fabs(t.d) * halfHeight;
    const Rect& window = *list.cullRect;
    // The extent encloses the rotated box, so a near miss may still be drawn but nothing that
    // shows is dropped. A box that just touches the window's edge counts as inside.
    return x + reachX < window.getMinX() || x - reachX > window.getMaxX() || y + reachY < window.getMinY()
        || y - reachY > window.getMaxY();
}

void Node::collectChildrenDraws(DrawList& list, const AffineTransform& transform, uint8_t opacity, Color3B color,
    bool negative)
{
    // Called twice per node, for the children below it and then for those above it. This walks the
    // live list, so collecting must not add or remove children.
    for (Node* child : getSortedChildren()) {
        if ((child->m_localZOrder < 0) != negative)
            continue;
        child->collectDraws(list, transform, childOpacity(opacity), childColor(color));
    }
}

void Node::collectDraws(DrawList& list, const AffineTransform& parentTransform, uint8_t parentOpacity,
    Color3B parentColor)
{
    // Hides the whole subtree, including children that are themselves visible.
    if (!m_visible)
        return;
    const AffineTransform transform = parentTransform * getNodeToParentTransform();
    const uint8_t opacity = multiplyOpacity(m_opacity, parentOpacity);
    const Color3B color = multiplyColor(m_color, parentColor);
    list.hasGlobalZ = list.hasGlobalZ || m_globalZOrder != 0;
    collectChildrenDraws(list, transform, opacity, color, true);
    // Only the node's own drawing is culled. Its children are tested one by one, since they may
    // lie outside its bounds and still be on screen.
    if (!isCulled(list, transform))
        list.commands.push_back(makeCommand(transform, opacity, color));
    collectChildrenDraws(list, transform, opacity, color, false);
}

void Node::sortByGlobalZ(DrawList& list)
{
    auto& commands = list.commands;
    const auto byGlobalZ = [](const DrawCommand& a, const DrawCommand& b) { return a.globalZ < b.globalZ; };
    // Equal values count as sorted, so a list already in order is left alone and costs one pass.
    if (std::is_sorted(commands.begin(), commands.end(), byGlobalZ))
        return;
    // A stable sort would take a buffer every frame: sort the positions instead,
    // the tree order breaking ties, into buffers the list keeps.
    auto& order = list.sortOrder;
    order.resize(commands.size());
    std::iota(order.begin(), order.end(), 0u);
    // Global z values 0, 5, 0, -1 give the order 3, 0, 2, 1: the two zeros keep their tree order
    // because the lower position wins.
    std::sort(order.begin(), order.end(), [&commands](uint32_t a, uint32_t b) {
        return commands[a].globalZ < commands[b].globalZ || (commands[a].globalZ == commands[b].globalZ && a < b);
    });
    list.sorted.clear();
    for (uint32_t index : order)
        list.sorted.push_back(commands[index]);
    // The old commands stay behind in list.sorted as storage for the next sort, which clears them
    // first.
    commands.swap(list.sorted);
}

void Node::drawList(Renderer& renderer, DrawList& list)
{
    // Sorting needs the complete list, as a global z can lift a node out of any depth of the tree.
    // That is why collecting and drawing are separate passes.
    if (list.hasGlobalZ)
        sortByGlobalZ(list);
    for (const DrawCommand& command : list.commands)
        command.node->draw(renderer, command);
}

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity,
    Color3B parentColor)
{
    DrawList list;
    collectDraws(list, parentTransform, parentOpacity, parentColor);
    drawList(renderer, list);
}

} // namespace eng
