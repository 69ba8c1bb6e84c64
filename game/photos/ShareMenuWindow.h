#pragma once

#include "engine/scene/Node.h"

// The share menu's window onto the photo: children are drawn only inside a
// rectangle of this node's space (the frame's window), so the photo never
// shows past the frame; the frame's rim, drawn above, rounds its corners.
class ShareMenuWindow : public stage::Node {
public:
    static ShareMenuWindow* create(const stage::Rect& window);
    using stage::Node::init;
    bool init(const stage::Rect& window);

    void visit(stage::Renderer& r, const stage::AffineTransform& parent) override;

private:
    stage::Rect window_;
};
