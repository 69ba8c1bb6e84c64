/*
 * Clips its children to the stored rectangle, carried through this node's transform and its
 * parent's on each visit, so the window follows the node when the dialog moves.
 */
#include "game/photos/ShareMenuWindow.h"

#include "engine/render/Renderer.h"

ShareMenuWindow* ShareMenuWindow::create(const stage::Rect& window) {
    return stage::createAutoreleased<ShareMenuWindow>(window);
}

bool ShareMenuWindow::init(const stage::Rect& window) {
    if (!stage::Node::init()) return false;
    window_ = window;
    return true;
}

void ShareMenuWindow::visit(stage::Renderer& r, const stage::AffineTransform& parent) {
    if (!isVisible()) return;
    r.pushClip(nodeToParentTransform().concat(parent).apply(window_));
    stage::Node::visit(r, parent);
    r.popClip();
}
