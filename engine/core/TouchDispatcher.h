#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace stage {

class Touch;

// A targeted touch handler: it sees a touch from its beginning and claims it by
// returning true from touchBegan; only then does it get the rest of that touch.
struct TouchDelegate {
    virtual ~TouchDelegate() = default;
    virtual bool touchBegan(Touch* touch) = 0;
    virtual void touchMoved(Touch*) {}
    virtual void touchEnded(Touch*) {}
    virtual void touchCancelled(Touch*) {}
};

// Offers touches to targeted handlers, lower priority numbers first and, among
// equal priorities, the one registered last first: a layer registers before the
// children it contains, so a dialog's own menu is asked before the dialog that
// swallows every other touch. A began touch goes down the list until a
// handler claims it; a swallowing claimant stops it there. Moved, ended and
// cancelled go only to the handlers that claimed that touch.
//
// Handlers are not owned. Adding a handler while dispatching takes effect with
// the next event; removing one takes effect at once (it is not called again),
// so a handler may remove itself or others from inside a callback.
class TouchDispatcher {
public:
    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // Adding a handler that is already registered updates its priority and
    // swallowing, keeping its place among equal priorities.
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    void setPriority(int priority, TouchDelegate* delegate);
    bool hasDelegate(const TouchDelegate* delegate) const;
    size_t delegateCount() const;

    // Entry points for the host, in design coordinates.
    void touchesBegan(int id, const Point& location);
    void touchesMoved(int id, const Point& location);
    void touchesEnded(int id, const Point& location);
    void touchesCancelled(int id, const Point& location);
    // Cancels every active touch (the host lost focus).
    void cancelAllTouches();

    void setDispatchEnabled(bool on) { enabled_ = on; }
    bool isDispatchEnabled() const { return enabled_; }

private:
    struct Entry;
    struct ActiveTouch;
    enum class Phase { Moved, Ended, Cancelled };

    std::vector<std::shared_ptr<Entry>> sortedSnapshot();
    void finishTouch(int id, const Point& location, Phase phase);
    std::shared_ptr<Entry> find(const TouchDelegate* delegate) const;
    void purgeRemoved();

    std::vector<std::shared_ptr<Entry>> entries_;
    std::map<int, std::unique_ptr<ActiveTouch>> touches_;
    unsigned nextSeq_ = 0;
    int dispatchDepth_ = 0;
    bool enabled_ = true;
};

}  // namespace stage
