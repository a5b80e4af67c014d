/*
 * Delivers queued touch events to the nodes under a root, topmost first. A receiver that accepts a
 * press gets a claim in m_active, and later moves and the end of that touch go to its claims
 * rather than to a new search of the tree. Handlers may call back into the cancel methods, so an
 * ended claim stays in its list marked not live, and dropEnded sweeps such claims once
 * m_delivering is back at zero.
 */
#include "engine/scene/TouchDispatcher.h"

#include "engine/scene/Node.h"

#include <algorithm>

namespace eng {

namespace {

// The root counts as under itself, so cancelUnder also ends claims held by the very node it is
// given.
bool isUnder(const Node* root, const Node* node)
{
    return node == root || root->isAncestorOf(node);
}

// Counts a delivery under way for as long as it lives.
class Delivering {
public:
    explicit Delivering(int& depth)
        : m_depth(depth)
    {
        ++m_depth;
    }
    // A copy would lower the counter a second time for a single raise.
    Delivering(const Delivering&) = delete;
    Delivering& operator=(const Delivering&) = delete;
    ~Delivering() { --m_depth; }

private:
    int& m_depth;
};

} // namespace

void TouchDispatcher::dispatchPending(Node* root)
{
    std::vector<Event> events;
    // The queue is emptied before delivery, so whatever handlers add to it waits for the next call
    // and cannot disturb this loop.
    events.swap(m_queue);
    for (const Event& event : events) {
        {
            // This scope has to close before dropEnded, which returns at once while the counter is
            // above zero.
            Delivering delivering(m_delivering);
            dispatch(event, root);
        }
        dropEnded();
    }
}

void TouchDispatcher::dispatch(const Event& event, Node* root)
{
    if (event.phase == Phase::Began) {
        // A second press with a live id ends the first one.
        if (m_active.count(event.id))
            endTouch(event.id, true);
        m_active.erase(event.id);
        // Observers hear of the press before the touch is listed and before a node is asked,
        // whether or not one claims it.
        notifyBeganObservers(Touch(event.id, event.location));
        ActiveTouch& active = m_active[event.id];
        active.touch = Touch(event.id, event.location);
        began(active, root);
        return;
    }
    auto it = m_active.find(event.id);
    // A press that nobody claimed was swept by dropEnded, so its moves and end stop here.
    if (it == m_active.end())
        return;
    it->second.touch.moveTo(event.location);
    if (event.phase == Phase::Moved) {
        moved(it->second);
        return;
    }
    endTouch(event.id, event.phase == Phase::Cancelled);
}

void TouchDispatcher::endTouch(int id, bool cancelled)
{
    // The touch stays listed while its claimers hear of the end: one of them may
    // remove the node of another, whose cancel then comes from that removal.
    if (auto it = m_active.find(id); it != m_active.end())
        finished(it->second, cancelled);
    // Erased by id, because handlers run by finished may have changed the map since the lookup.
    m_active.erase(id);
}

void TouchDispatcher::dropEnded()
{
    if (m_delivering > 0)
        return;
    for (auto it = m_active.begin(); it != m_active.end();) {
        std::erase_if(it->second.claims, [](const Receiver& receiver) { return !receiver.live; });
        it = it->second.claims.empty() ? m_active.erase(it) : std::next(it);
    }
}

void TouchDispatcher::collectInDrawingOrder(Node* node, std::vector<Receiver>& out)
{
    const auto& children = node->getSortedChildren();
    std::size_t i = 0;
    // Relies on the children being sorted by local z. With children at -1, 0 and 2, the order is
    // the -1 subtree, this node, then the other two.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        collectInDrawingOrder(children[i], out);
    // Listeners before the widget here, so that the widget comes first once reversed.
    for (TouchListener* listener : node->getTouchListeners())
        out.push_back({ node, nullptr, listener, node->getGlobalZOrder() });
    if (auto* widget = dynamic_cast<Widget*>(node))
        out.push_back({ node, widget, nullptr, node->getGlobalZOrder() });
    for (; i < children.size(); ++i)
        collectInDrawingOrder(children[i], out);
}

std::vector<TouchDispatcher::Receiver> TouchDispatcher::collectReceivers(Node* root)
{
    std::vector<Receiver> receivers;
    if (root)
        collectInDrawingOrder(root, receivers);
    // The sort must be stable to keep tree order among equals: A(0), B(1), C(0) becomes A, C, B,
    // and is asked as B, C, A.
    std::stable_sort(receivers.begin(), receivers.end(),
        [](const Receiver& a, const Receiver& b) { return a.globalZ < b.globalZ; });
    // Drawing order runs bottom to top; the topmost is asked first.
    std::reverse(receivers.begin(), receivers.end());
    return receivers;
}

void TouchDispatcher::began(ActiveTouch& active, Node* root)
{
    Touch* touch = &active.touch;
    // The list is built before the first handler runs, so nodes that a handler adds are not asked
    // about this press.
    for (Receiver& receiver : collectReceivers(root)) {
        bool swallow = false;
        if (receiver.widget) {
            if (!receiver.widget->onTouchBegan(touch))
                continue;
            // Read before the running check: a widget that left the tree in its handler can still
            // stop the press from going further, though it gets no claim.
            swallow = receiver.widget->isSwallowTouches();
            // Its own press handler may have taken it out of the tree.
            if (receiver.widget->isRunning()) {
                active.claims.push_back(receiver);
                notifyAncestors(receiver.widget, Widget::TouchEventType::BEGAN, touch);
            }
        } else {
            TouchListener* listener = receiver.listener;
            if (!listener->isEnabled() || !receiver.node->isRunning())
                continue;
            // A copy: the handler may replace itself.
            const auto handler = listener->onTouchBegan;
            if (!handler || !handler(touch))
                continue;
            swallow = listener->isSwallowTouches();
            if (receiver.node->isRunning())
                active.claims.push_back(receiver);
        }
        // Without swallowing, receivers further down are asked too, so one touch can hold several
        // claims.
        if (swallow)
            break;
    }
}

bool TouchDispatcher::widgetStillTouchable(const Widget* widget)
{
    return widget->isEnabled() && widget->isTouchEnabled();
}

// Tells the ancestors from the nearest up and ignores their answers; only a move, handled in
// moved, lets an ancestor take the touch over.
void TouchDispatcher::notifyAncestors(Widget* widget, Widget::TouchEventType type, Touch* touch)
{
    for (Node* p = widget->getParent(); p; p = p->getParent())
        if (auto* ancestor = dynamic_cast<Widget*>(p))
            ancestor->interceptTouchEvent(type, widget, touch);
}

void TouchDispatcher::moved(ActiveTouch& active)
{
    Touch* touch = &active.touch;
    // Indexes, not iterators, and claims are only marked ended here: a handler may
    // end this touch's claims or remove their nodes.
    for (std::size_t i = 0; i < active.claims.size(); ++i) {
        if (!active.claims[i].live)
            continue;
        const Receiver receiver = active.claims[i];
        if (!receiver.node->isRunning()) {
            active.claims[i].live = false;
            continue;
        }
        if (!receiver.widget) {
            // A copy: the handler may replace itself.
            if (const auto handler = receiver.listener->onTouchMoved)
                handler(touch);
            continue;
        }
        Widget* widget = receiver.widget;
        if (!widgetStillTouchable(widget)) {
            // Marked before the call, so a cancel triggered from inside the handler does not reach
            // this claim twice.
            active.claims[i].live = false;
            widget->onTouchCancelled(touch);
            continue;
        }
        // The nearest ancestor that answers true takes the touch, and those above it are not
        // asked.
        Widget* takenBy = nullptr;
        for (Node* p = widget->getParent(); p && !takenBy; p = p->getParent())
            if (auto* ancestor = dynamic_cast<Widget*>(p))
                if (ancestor->interceptTouchEvent(Widget::TouchEventType::MOVED, widget, touch))
                    takenBy = ancestor;
        // An interceptor may have ended this claim or removed the widget, and then neither a move
        // nor a cancel is due.
        if (!active.claims[i].live || !widget->isRunning())
            continue;
        if (!takenBy) {
            widget->onTouchMoved(touch);
            continue;
        }
        // Two live claims for one widget would deliver each event to it twice. If child and parent
        // both hold claims and the parent intercepts, the child's slot just ends; if only the
        // child does, the parent takes over its slot.
        const bool alreadyClaimed = std::any_of(active.claims.begin(), active.claims.end(),
            [takenBy](const Receiver& r) { return r.live && r.widget == takenBy; });
        if (alreadyClaimed)
            active.claims[i].live = false;
        else
            active.claims[i] = { takenBy, takenBy, nullptr, takenBy->getGlobalZOrder() };
        widget->onTouchCancelled(touch);
        // The loop does not return to this slot, so the new claimer gets the current move here,
        // unless the cancel handler just ended its claim.
        if (!alreadyClaimed && active.claims[i].live && takenBy->isRunning())
            takenBy->onTouchMoved(touch);
    }
}

void TouchDispatcher::deliverEnd(const Receiver& receiver, Touch* touch, bool cancelled)
{
    // A node out of the running tree was told when it left.
    if (!receiver.node->isRunning())
        return;
    if (Widget* widget = receiver.widget) {
        // Decided once, so ancestors and widget hear the same outcome. A widget disabled since the
        // press gets a cancel instead of an end.
        const bool live = !cancelled && widgetStillTouchable(widget);
        notifyAncestors(widget, live ? Widget::TouchEventType::ENDED : Widget::TouchEventType::CANCELED, touch);
        if (!widget->isRunning())
            return;
        if (live)
            widget->onTouchEnded(touch);
        else
            widget->onTouchCancelled(touch);
        return;
    }
    // A copy: the handler may replace itself.
    const auto handler = cancelled ? receiver.listener->onTouchCancelled : receiver.listener->onTouchEnded;
    if (handler)
        handler(touch);
}

void TouchDispatcher::finished(ActiveTouch& active, bool cancelled)
{
    Delivering delivering(m_delivering);
    for (std::size_t i = 0; i < active.claims.size(); ++i) {
        if (!active.claims[i].live)
            continue;
        // Ended before delivery, so a nested cancelUnder passes over it.
        active.claims[i].live = false;
        const Receiver receiver = active.claims[i];
        deliverEnd(receiver, &active.touch, cancelled);
    }
}

void TouchDispatcher::cancelAll()
{
    {
        Delivering delivering(m_delivering);
        // Ids are gathered first and looked up again one by one, since handlers may change the map
        // between them.
        std::vector<int> ids;
        for (const auto& entry : m_active)
            ids.push_back(entry.first);
        for (int id : ids)
            if (auto it = m_active.find(id); it != m_active.end())
                finished(it->second, true);
    }
    dropEnded();
}

void TouchDispatcher::cancelUnder(const Node* root)
{
    if (!root || m_active.empty())
        return;
    {
        Delivering delivering(m_delivering);
        // One claim at a time, found afresh: each cancel may end or add others.
        for (bool found = true; found;) {
            found = false;
            for (auto& [id, active] : m_active) {
                for (std::size_t i = 0; i < active.claims.size() && !found; ++i) {
                    Receiver& claim = active.claims[i];
                    if (!claim.live || !isUnder(root, claim.node.get()))
                        continue;
                    claim.live = false;
                    found = true;
                    const Receiver receiver = claim;
                    deliverEnd(receiver, &active.touch, true);
                }
                // Leaves the map loop after a delivery, as its iterators may no longer hold, and
                // the search restarts from the first touch.
                if (found)
                    break;
            }
        }
    }
    dropEnded();
}

void TouchDispatcher::reset()
{
    // Unlike cancelAll, this forgets touches without telling their claimers. The observer id
    // counter keeps running, so an id handed out earlier cannot match a later observer.
    m_queue.clear();
    m_active.clear();
    m_beganObservers.clear();
}

int TouchDispatcher::addBeganObserver(BeganObserver observer)
{
    const int id = m_nextObserverId++;
    m_beganObservers.emplace(id, std::move(observer));
    return id;
}

void TouchDispatcher::removeBeganObserver(int id)
{
    m_beganObservers.erase(id);
}

void TouchDispatcher::notifyBeganObservers(const Touch& touch)
{
    // A copy: an observer may remove itself or others.
    const auto observers = m_beganObservers;
    // Checked against the current map, so an observer removed by an earlier one is not called,
    // even though the copy still holds it.
    for (const auto& [id, observer] : observers)
        if (m_beganObservers.count(id))
            observer(touch);
}

} // namespace eng
