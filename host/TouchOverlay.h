#pragma once

#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Node.h"

namespace salon_host {

// A host card drawn over the game (a dialog, the grown-ups' gate, an advert's
// stand-in): while it takes touches it sits ahead of the game at its own
// priority, and it lets go of them when it leaves the scene.
class TouchOverlay : public stage::Node, public stage::TouchDelegate {
public:
    void onExit() override;

protected:
    explicit TouchOverlay(int priority) : priority_(priority) {}
    void setTouches(bool on);

private:
    int priority_;
    stage::TouchDispatcher* registered_ = nullptr;
};

}  // namespace salon_host
