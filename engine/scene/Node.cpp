/*
 * Implements the scene tree: reference-counted children with local transforms, inherited tint and
 * a running state. Adding or removing a child updates the parent pointer, the reference and the
 * inherited colour together, and enters or exits the child if the parent is running. A change of
 * order only marks the list stale; it is sorted when next read through getChildren or drawn.
 * Transforms are computed on demand from the fields, whereas displayed colour and opacity are
 * stored and pushed down the tree on change. Timers and actions live in the director's scheduler
 * and action manager, keyed by node; onEnter resumes them and onExit pauses them.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"
#include "engine/render/GLProgram.h"
#include "engine/scene/Director.h"

namespace stage {

namespace {

// Process-wide, so that a reordered child goes after the siblings it now ties
// with, whichever parent they were added to.
unsigned nextOrderOfArrival = 1;

// Scales x by y/255, rounding down: 255 leaves x unchanged, and 128 with 128 gives 16384 / 255 =
// 64. The product is computed as int, so 255 * 255 does not overflow.
uint8_t mul8(uint8_t x, uint8_t y) {
    return static_cast<uint8_t>(x * y / 255);
}

Color3B mulColor(const Color3B& c, const Color3B& p) {
    return {mul8(c.r, p.r), mul8(c.g, p.g), mul8(c.b, p.b)};
}

}  // namespace

// Returns null if init fails. Otherwise the creation reference goes to the autorelease pool, so a
// caller that keeps the node must retain it or add it to a parent.
Node* Node::create() {
    auto* node = new Node();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

Node::Node() {
    Director* director = Director::getInstance();
    scheduler_ = director->getScheduler();
    actionManager_ = director->getActionManager();
}

Node::~Node() {
    // A node normally dies after cleanup(); one dropped without it must not
    // leave callbacks that would run on freed memory.
    if (scheduler_) scheduler_->unscheduleAllForTarget(this);
    for (Node* child : children_) {
        // A child retained elsewhere outlives this node, so its parent pointer must not be left
        // dangling.
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    if (userObject_) userObject_->release();
    if (shaderProgram_) shaderProgram_->release();
}

bool Node::init() {
    return true;
}

// --- geometry ----------------------------------------------------------------

void Node::setPosition(const Point& p) {
    position_ = p;
}

void Node::setAnchorPoint(const Point& p) {
    anchorPoint_ = p;
}

Point Node::getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
}

void Node::setContentSize(const Size& s) {
    contentSize_ = s;
}

void Node::setScale(float s) {
    scaleX_ = s;
    scaleY_ = s;
}

// Goes through the virtual per-axis setters, so overrides of them see the change; the uniform
// overload writes both fields directly.
void Node::setScale(float sx, float sy) {
    setScaleX(sx);
    setScaleY(sy);
}

void Node::setScaleX(float sx) {
    scaleX_ = sx;
}

void Node::setScaleY(float sy) {
    scaleY_ = sy;
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
}

void Node::setVisible(bool v) {
    visible_ = v;
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().apply(Rect{0, 0, contentSize_.width, contentSize_.height});
}

// Scale and rotation pivot about the anchor point. Normally the anchor lands on
// the position; a node that ignores its anchor for position puts its origin
// there instead (when unscaled and unrotated).
AffineTransform Node::nodeToParentTransform() const {
    if (drawnAs_) return *drawnAs_;
    return transformAt(position_, scaleX_, scaleY_, anchorPoint_);
}

AffineTransform Node::transformAt(const Point& position) const {
    return transformAt(position, scaleX_, scaleY_, anchorPoint_);
}

// Builds scale and rotation first, then picks the translation that carries the anchor to its
// target. With content 100x50, anchor (0.5, 0.5), scale 2, no rotation and position (200, 100),
// the anchor is (50, 25) in points and the translation is (200 - 100, 100 - 50) = (100, 50). If
// the anchor is ignored, the target becomes (250, 125) and the translation (150, 75).
AffineTransform Node::transformAt(const Point& position, float scaleX, float scaleY,
                                  const Point& anchor) const {
    float rad = rotation_ * std::numbers::pi_v<float> / 180.0f;
    float co = rotation_ == 0 ? 1.0f : std::cos(rad);
    float si = rotation_ == 0 ? 0.0f : std::sin(rad);
    // The signs make positive angles clockwise with y up: at 90 degrees and scale 1, local (1, 0)
    // maps to (0, -1).
    AffineTransform t{scaleX * co, -scaleX * si, scaleY * si, scaleY * co, 0, 0};
    Point ap{anchor.x * contentSize_.width, anchor.y * contentSize_.height};
    Point at = ignoreAnchor_ ? position + ap : position;
    t.tx = at.x - (t.a * ap.x + t.c * ap.y);
    t.ty = at.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

AffineTransform Node::parentToNodeTransform() const {
    return nodeToParentTransform().invert();
}

// Concatenates from this node outwards, so the local transform applies first and the root's last.
// It walks the whole parent chain on each call, as nothing is cached.
AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = t.concat(p->nodeToParentTransform());
    return t;
}

AffineTransform Node::worldToNodeTransform() const {
    return nodeToWorldTransform().invert();
}

Point Node::convertToNodeSpace(const Point& world) const {
    return worldToNodeTransform().apply(world);
}

Point Node::convertToWorldSpace(const Point& local) const {
    return nodeToWorldTransform().apply(local);
}

// For content 100x50 anchored at its centre, the world point under the anchor gives (0, 0) here,
// but (50, 25) from convertToNodeSpace.
Point Node::convertToNodeSpaceAR(const Point& world) const {
    return convertToNodeSpace(world) - getAnchorPointInPoints();
}

Point Node::convertToWorldSpaceAR(const Point& local) const {
    return convertToWorldSpace(local + getAnchorPointInPoints());
}

Point Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

Point Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return convertToNodeSpaceAR(touch->getLocation());
}

// --- tree ----------------------------------------------------------------------

void Node::addChild(Node* child) {
    addChild(child, child ? child->zOrder_ : 0);
}

void Node::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->tag_ : -1);
}

// The shorter overloads end up here, so null, self and already parented children are turned away
// in one place. A child must leave its old parent before it can be added to another.
void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child || child == this) return;
    if (child->parent_) {
        log("Node: a child that already has a parent cannot be added again");
        return;
    }
    child->retain();
    children_.push_back(child);
    child->parent_ = this;
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    child->orderOfArrival_ = nextOrderOfArrival++;
    reorderDirty_ = true;
    // The inherited tint is set before onEnter, so the child's handler already sees its final
    // displayed colour and opacity.
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::white());
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// The child exits and is cleaned up while still attached, so its handlers can still reach the
// parent. With cleanup false its actions and timers are only paused, and they resume if it is
// added to a running node again.
void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    // Kept alive until fully detached: onExit may drop other references.
    RefPtr<Node> keep(child);
    if (running_) child->onExit();
    if (cleanup) child->cleanup();
    // Searched only now, because the handlers above may have changed the list and would have
    // invalidated an earlier iterator.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;  // removed again from its own onExit
    children_.erase(it);
    child->parent_ = nullptr;
    child->updateDisplayedColor(Color3B::white());
    child->updateDisplayedOpacity(255);
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    } else {
        log("Node: no child with tag %d to remove", tag);
    }
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> old;
    // Emptying the list first keeps handlers from disturbing the loop: children they add land in
    // the new list and stay, and a removeChild on a sibling finds no entry, leaving its release to
    // this loop.
    old.swap(children_);
    for (Node* child : old) {
        if (running_) child->onExit();
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
        child->updateDisplayedColor(Color3B::white());
        child->updateDisplayedOpacity(255);
        child->release();
    }
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->parent_ != this) return;
    child->zOrder_ = zOrder;
    // A fresh arrival number moves the child behind its equals even when z is unchanged: with A
    // and B both at 0, reorderChild(A, 0) draws A after B.
    child->orderOfArrival_ = nextOrderOfArrival++;
    reorderDirty_ = true;
}

// Looks at direct children only. If several share a tag, the first in the current list order wins;
// children left at the default tag match -1.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

// A parented node goes through reorderChild so the parent knows to sort again. Without a parent
// the value is just stored, and addChild(child) uses it later.
void Node::setZOrder(int z) {
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        zOrder_ = z;
    }
}

void Node::setUserObject(Ref* obj) {
    if (obj == userObject_) return;
    // The new object is retained before the old one is released, in case the old one holds the
    // last other reference to it.
    if (obj) obj->retain();
    if (userObject_) userObject_->release();
    userObject_ = obj;
}

void Node::sortChildrenIfNeeded() const {
    if (!reorderDirty_) return;
    // std::sort is not stable, so ties are settled by arrival number rather than by position in
    // the list.
    std::sort(children_.begin(), children_.end(), [](const Node* x, const Node* y) {
        return x->zOrder_ != y->zOrder_ ? x->zOrder_ < y->zOrder_
                                        : x->orderOfArrival_ < y->orderOfArrival_;
    });
    reorderDirty_ = false;
}

// --- life cycle ----------------------------------------------------------------

namespace {

// Calls fn on each child that is still ours when its turn comes: a child's
// handler may add or remove siblings.
template <class Fn>
void forEachChild(Node* parent, const std::vector<Node*>& children, Fn fn) {
    // The snapshot holds references, so a child removed and released by a sibling's handler stays
    // valid until its parent is checked. Children added during the walk are not in it.
    std::vector<RefPtr<Node>> snapshot(children.begin(), children.end());
    for (auto& child : snapshot) {
        if (child->getParent() == parent) fn(child.get());
    }
}

}  // namespace

void Node::onEnter() {
    // Set before the walk, so a child added by a handler is entered by addChild itself.
    running_ = true;
    resumeSchedulerAndActions();
    forEachChild(this, getChildren(), [](Node* c) { c->onEnter(); });
}

void Node::onEnterTransitionDidFinish() {
    forEachChild(this, getChildren(), [](Node* c) { c->onEnterTransitionDidFinish(); });
}

void Node::onExit() {
    pauseSchedulerAndActions();
    running_ = false;
    forEachChild(this, getChildren(), [](Node* c) { c->onExit(); });
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    forEachChild(this, children_, [](Node* c) { c->cleanup(); });
}

// --- colour --------------------------------------------------------------------

void Node::setColor(const Color3B& c) {
    color_ = c;
    updateDisplayedColor(parent_ && parent_->cascadeColor_ ? parent_->displayedColor_
                                                           : Color3B::white());
}

void Node::setOpacity(uint8_t o) {
    opacity_ = o;
    updateDisplayedOpacity(parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255);
}

void Node::setCascadeColorEnabled(bool on) {
    cascadeColor_ = on;
    // Switching cascading off pushes white, which gives the children their own colours back.
    Color3B pass = on ? displayedColor_ : Color3B::white();
    for (Node* child : children_) child->updateDisplayedColor(pass);
}

void Node::setCascadeOpacityEnabled(bool on) {
    cascadeOpacity_ = on;
    uint8_t pass = on ? displayedOpacity_ : 255;
    for (Node* child : children_) child->updateDisplayedOpacity(pass);
}

uint8_t Node::getDisplayedOpacity() const {
    return displayedOpacity_;
}

Color3B Node::getDisplayedColor() const {
    return displayedColor_;
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    displayedColor_ = mulColor(color_, parentColor);
    // Children of a node that does not cascade were computed against white, so a change here
    // cannot affect them.
    if (!cascadeColor_) return;
    for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    displayedOpacity_ = mul8(opacity_, parentOpacity);
    if (!cascadeOpacity_) return;
    for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
}

// --- actions -------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // Added paused when the node is not running; onEnter resumes it. The schedule functions below
    // follow the same rule.
    actionManager_->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    actionManager_->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    actionManager_->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    actionManager_->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return actionManager_->getActionByTag(tag, this);
}

size_t Node::numberOfRunningActions() const {
    return actionManager_->numberOfRunningActionsInTarget(this);
}

// --- scheduling ----------------------------------------------------------------

void Node::schedule(SchedFunc fn, const std::string& key, float interval, unsigned repeat,
                    float delay) {
    scheduler_->schedule(std::move(fn), this, key, interval, repeat, delay, !running_);
}

void Node::scheduleOnce(SchedFunc fn, const std::string& key, float delay) {
    scheduler_->schedule(std::move(fn), this, key, 0, 0, delay, !running_);
}

void Node::unschedule(const std::string& key) {
    scheduler_->unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler_->isScheduled(const_cast<Node*>(this), key);
}

void Node::unscheduleAllCallbacks() {
    scheduler_->unscheduleAllForTarget(this);
}

void Node::scheduleUpdate(int priority) {
    // The lambda holds a bare this pointer, which the destructor's unscheduling keeps from being
    // called after the node is gone.
    scheduler_->scheduleUpdate([this](float dt) { update(dt); }, this, priority, !running_);
}

void Node::unscheduleUpdate() {
    scheduler_->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::pauseSchedulerAndActions() {
    scheduler_->pauseTarget(this);
    actionManager_->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    scheduler_->resumeTarget(this);
    actionManager_->resumeTarget(this);
}

// --- drawing -------------------------------------------------------------------

void Node::visit(Renderer& r, const AffineTransform& parent) {
    if (!visible_) return;
    sortChildrenIfNeeded();
    AffineTransform world = nodeToParentTransform().concat(parent);
    // Indexed, so that a child removed from a draw call cannot invalidate the walk.
    size_t i = 0;
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) children_[i]->visit(r, world);
    draw(r, world);
    for (; i < children_.size(); ++i) children_[i]->visit(r, world);
}

void Node::draw(Renderer&, const AffineTransform&) {}

void Node::visit(Renderer& r) {
    visit(r, parent_ ? parent_->nodeToWorldTransform() : AffineTransform::identity());
}

void Node::setShaderProgram(GLProgram* program) {
    // Retaining first keeps the program alive when the same one is set again.
    if (program) program->retain();
    if (shaderProgram_) shaderProgram_->release();
    shaderProgram_ = program;
}

}  // namespace stage
