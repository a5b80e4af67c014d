/*
 * Turns queued touch events into calls on widgets and listeners. A press walks the tree, orders
 * the receivers and records those that claim it; later events with that id go to the recorded
 * claims, and an end or cancel takes the record out before telling them. A press nobody claims
 * leaves no record, so its later events are dropped.
 */
#include "engine/scene/TouchDispatcher.h"

#include "engine/scene/Node.h"

#include <algorithm>

namespace eng {

void TouchDispatcher::dispatchPending(Node* root)
{
    // Swapped out first, so events queued by a handler wait for the next call instead of growing
    // the vector being walked.
    std::vector<Event> events;
    events.swap(m_queue);
    for (const Event& event : events)
        dispatch(event, root);
}

void TouchDispatcher::dispatch(const Event& event, Node* root)
{
    if (event.phase == Phase::Began) {
        // A second press with a live id ends the first one.
        if (auto live = m_active.find(event.id); live != m_active.end())
            endTouch(live, true);
        m_active.erase(event.id);
        notifyBeganObservers(Touch(event.id, event.location));
        ActiveTouch& active = m_active[event.id];
        active.touch = Touch(event.id, event.location);
        began(active, root);
        if (active.claims.empty())
            m_active.erase(event.id);
        return;
    }
    auto it = m_active.find(event.id);
    if (it == m_active.end())
        return;
    // Ends and cancels move the touch too, so a widget's release test uses the final location.
    it->second.touch.moveTo(event.location);
    if (event.phase == Phase::Moved) {
        moved(it->second);
        return;
    }
    endTouch(it, event.phase == Phase::Cancelled);
}

void TouchDispatcher::endTouch(std::map<int, ActiveTouch>::iterator it, bool cancelled)
{
    // Claims are moved out first: a handler may start a new touch with this id.
    ActiveTouch active = std::move(it->second);
    m_active.erase(it);
    finished(active, cancelled);
}

void TouchDispatcher::collectInDrawingOrder(Node* node, std::vector<Receiver>& out)
{
    // Children with negative local z lie beneath the node and the rest above it. Both loops share
    // i, which relies on the children being sorted by local z.
    const auto& children = node->getSortedChildren();
    std::size_t i = 0;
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
    // Stable, so equal global z keeps drawing order: A(0), B(1), C(0) becomes A, C, B, and B, C, A
    // once reversed.
    std::stable_sort(receivers.begin(), receivers.end(),
        [](const Receiver& a, const Receiver& b) { return a.globalZ < b.globalZ; });
    // Drawing order runs bottom to top; the topmost is asked first.
    std::reverse(receivers.begin(), receivers.end());
    return receivers;
}

// Receivers are gathered before any handler runs. Each Receiver holds its node and listener by
// RefPtr, so a handler that removes them from the tree leaves no dangling pointer in the loop; the
// raw widget pointer is the same object as the node and relies on that reference.
void TouchDispatcher::began(ActiveTouch& active, Node* root)
{
    Touch* touch = &active.touch;
    for (Receiver& receiver : collectReceivers(root)) {
        bool swallow = false;
        if (receiver.widget) {
            if (!receiver.widget->onTouchBegan(touch))
                continue;
            swallow = receiver.widget->isSwallowTouches();
            active.claims.push_back(receiver);
            notifyAncestors(receiver.widget, Widget::TouchEventType::BEGAN, touch);
        } else {
            TouchListener* listener = receiver.listener;
            // Being enabled matters only for claiming: moved and finished don't ask again, though
            // finished turns an end into a cancel when the node no longer runs.
            if (!listener->isEnabled() || !receiver.node->isRunning() || !listener->onTouchBegan
                || !listener->onTouchBegan(touch))
                continue;
            swallow = listener->isSwallowTouches();
            active.claims.push_back(receiver);
        }
        if (swallow)
            break;
    }
}

// Checked before a claimed widget gets a move or an end; failing it gives a cancel instead.
// Visibility isn't part of it, so hiding a widget mid-touch doesn't end its claim.
bool TouchDispatcher::widgetStillTouchable(const Widget* widget) const
{
    return widget->isRunning() && widget->isEnabled() && widget->isTouchEnabled();
}

// Used for presses and endings, where the ancestors' answers are ignored; moved has its own loop
// because there an answer of true takes the touch over.
void TouchDispatcher::notifyAncestors(Widget* widget, Widget::TouchEventType type, Touch* touch)
{
    for (Node* p = widget->getParent(); p; p = p->getParent())
        if (auto* ancestor = dynamic_cast<Widget*>(p))
            ancestor->interceptTouchEvent(type, widget, touch);
}

void TouchDispatcher::moved(ActiveTouch& active)
{
    Touch* touch = &active.touch;
    // Indexes, not iterators: a handler may end this touch's claims.
    for (std::size_t i = 0; i < active.claims.size(); ++i) {
        // A copy keeps the node and listener alive while handlers run, even after the claim is
        // erased or overwritten.
        Receiver receiver = active.claims[i];
        if (!receiver.widget) {
            if (receiver.listener->onTouchMoved)
                receiver.listener->onTouchMoved(touch);
            continue;
        }
        Widget* widget = receiver.widget;
        if (!widgetStillTouchable(widget)) {
            // Stepping i back lets the loop's ++i land on the claim that slid into this slot. At i
            // = 0 the unsigned index wraps round and returns to 0.
            active.claims.erase(active.claims.begin() + static_cast<std::ptrdiff_t>(i--));
            widget->onTouchCancelled(touch);
            continue;
        }
        // The nearest ancestor to answer true wins; those above it aren't asked.
        Widget* takenBy = nullptr;
        for (Node* p = widget->getParent(); p && !takenBy; p = p->getParent())
            if (auto* ancestor = dynamic_cast<Widget*>(p))
                if (ancestor->interceptTouchEvent(Widget::TouchEventType::MOVED, widget, touch))
                    takenBy = ancestor;
        if (!takenBy) {
            widget->onTouchMoved(touch);
            continue;
        }
        // The ancestor may hold a claim already if the descendant doesn't swallow. Then only the
        // descendant's claim goes, since replacing it would list the ancestor twice. The move is
        // passed on below only to a new claimer, as an existing one has its own turn in this loop.
        const bool alreadyClaimed = std::any_of(
            active.claims.begin(), active.claims.end(), [takenBy](const Receiver& r) { return r.widget == takenBy; });
        if (alreadyClaimed)
            active.claims.erase(active.claims.begin() + static_cast<std::ptrdiff_t>(i--));
        else
            active.claims[i] = { takenBy, takenBy, nullptr, takenBy->getGlobalZOrder() };
        widget->onTouchCancelled(touch);
        if (!alreadyClaimed)
            takenBy->onTouchMoved(touch);
    }
}

// Callers pass claims already taken out of m_active, so a handler that starts or cancels touches
// doesn't change the vector being walked. Ancestors hear the outcome before the widget does.
void TouchDispatcher::finished(ActiveTouch& active, bool cancelled)
{
    Touch* touch = &active.touch;
    for (Receiver& receiver : active.claims) {
        if (receiver.widget) {
            Widget* widget = receiver.widget;
            const bool live = !cancelled && widgetStillTouchable(widget);
            notifyAncestors(widget, live ? Widget::TouchEventType::ENDED : Widget::TouchEventType::CANCELED, touch);
            if (live)
                widget->onTouchEnded(touch);
            else
                widget->onTouchCancelled(touch);
            continue;
        }
        TouchListener* listener = receiver.listener;
        const bool live = !cancelled && receiver.node->isRunning();
        const auto& handler = live ? listener->onTouchEnded : listener->onTouchCancelled;
        if (handler)
            handler(touch);
    }
    active.claims.clear();
}

void TouchDispatcher::cancelAll()
{
    std::map<int, ActiveTouch> active;
    active.swap(m_active);
    for (auto& [id, touch] : active)
        finished(touch, true);
}

// Unlike cancelAll, this tells no claimer. The observer id counter keeps running, so an id from
// before the reset can't remove an observer added later.
void TouchDispatcher::reset()
{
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
    // The copy still holds observers removed during this round, and the count check skips them.
    // Those added meanwhile first hear of the next press.
    for (const auto& [id, observer] : observers)
        if (m_beganObservers.count(id))
            observer(touch);
}

} // namespace eng
