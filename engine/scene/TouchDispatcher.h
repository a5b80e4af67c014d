#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Touch.h"
#include "engine/scene/TouchListener.h"
#include "engine/scene/Widget.h"

#include <functional>
#include <map>
#include <vector>

namespace eng {

class Node;

// Routes touches to widgets and one-by-one listeners. Input is queued in window
// coordinates (design units, y up; GLView::convertFramePoint turns a window pixel
// into one) and dispatched in the first step of the next frame.
//
// A new touch asks the receivers of the running scene from the topmost down: by
// global z, then drawing order (local z, arrival order, children above their
// parent). On one node its widget is asked before its listeners. Claims are kept
// per touch; a swallowing claim stops the search. Later events of the touch go
// only to its claimers, in claim order.
//
// A claimer never hears of its touch once its node has left the running tree: the
// removal of a subtree cancels the claims inside it first, within that removal and
// while the nodes are still alive and running (Node calls `cancelUnder`), and a
// scene change cancels every touch before the old scene exits. A handler may
// remove nodes, or end claims, while any of this is delivered.
class TouchDispatcher {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };

    void touchBegan(int id, Vec2 location) { queue(Phase::Began, id, location); }
    void touchMoved(int id, Vec2 location) { queue(Phase::Moved, id, location); }
    void touchEnded(int id, Vec2 location) { queue(Phase::Ended, id, location); }
    void touchCancelled(int id, Vec2 location) { queue(Phase::Cancelled, id, location); }

    // Dispatches what was queued into the tree under `root`.
    void dispatchPending(Node* root);
    // Drops queued input (while a transition runs).
    void discardPending() { m_queue.clear(); }
    // Cancels every claimed touch, telling its claimers.
    void cancelAll();
    // Cancels the claims of `root` and of the nodes under it, telling each claimer;
    // the touch goes on for claimers elsewhere.
    void cancelUnder(const Node* root);
    void reset();

    // Told of every new touch before any receiver is asked, whoever claims it: a
    // focused control (an edit box) hears of a tap elsewhere even when a swallowing
    // widget above takes that tap. Observers stay until removed; reset() drops them.
    using BeganObserver = std::function<void(const Touch&)>;
    int addBeganObserver(BeganObserver observer);
    void removeBeganObserver(int id);

    std::size_t getActiveTouchCount() const { return m_active.size(); }
    std::size_t getPendingCount() const { return m_queue.size(); }

private:
    struct Event {
        Phase phase;
        int id;
        Vec2 location;
    };
    struct Receiver {
        RefPtr<Node> node;
        Widget* widget { nullptr };
        RefPtr<TouchListener> listener;
        float globalZ { 0 };
        // Cleared once the claimer has had its end or cancel; such claims are
        // dropped when no delivery is under way.
        bool live { true };
    };
    struct ActiveTouch {
        Touch touch;
        std::vector<Receiver> claims;
    };

    void queue(Phase phase, int id, Vec2 location) { m_queue.push_back({ phase, id, location }); }
    void dispatch(const Event& event, Node* root);
    void began(ActiveTouch& active, Node* root);
    void moved(ActiveTouch& active);
    // Ends or cancels each live claim of the touch, one at a time.
    void finished(ActiveTouch& active, bool cancelled);
    void endTouch(int id, bool cancelled);
    static void deliverEnd(const Receiver& receiver, Touch* touch, bool cancelled);
    // Drops the claims that were ended and the touches left without any (only
    // when no delivery is under way, so that no handler holds one of them).
    void dropEnded();
    static bool widgetStillTouchable(const Widget* widget);
    static void notifyAncestors(Widget* widget, Widget::TouchEventType type, Touch* touch);
    static std::vector<Receiver> collectReceivers(Node* root);
    static void collectInDrawingOrder(Node* node, std::vector<Receiver>& out);

    void notifyBeganObservers(const Touch& touch);

    std::vector<Event> m_queue;
    std::map<int, ActiveTouch> m_active;
    std::map<int, BeganObserver> m_beganObservers;
    int m_nextObserverId { 1 };
    // Deliveries under way (handlers may remove nodes, which cancels claims anew).
    int m_delivering { 0 };
};

} // namespace eng
