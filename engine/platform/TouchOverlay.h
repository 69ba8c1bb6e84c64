#pragma once

#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Node.h"

namespace stage {

// A card the host draws over the game (a message box, a dialog, the
// grown-ups' gate, an advert's stand-in): while it takes touches it sits
// ahead of the game at its own priority and swallows them, and it lets go of
// them when it leaves the scene or ends.
class TouchOverlay : public Node, public TouchDelegate {
public:
    ~TouchOverlay() override;
    void onExit() override;

protected:
    explicit TouchOverlay(int priority) : priority_(priority) {}
    void setTouches(bool on);

private:
    int priority_;
    TouchDispatcher* registered_ = nullptr;
};

}  // namespace stage
