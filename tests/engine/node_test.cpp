/*
 * Checks the scene graph's Node through its public calls: ownership, child order, transforms,
 * enter and exit, scheduled callbacks, actions and cascading colour. Nodes arrive autoreleased, so
 * a test that counts live nodes first clears the current pool, which leaves tree links and RefPtr
 * as the owners. Tests about running state attach nodes to the fixture's scene() and move time by
 * calling update on the Director's scheduler, so results don't depend on the clock. The probe
 * classes write into a vector that belongs to the test body and must outlive their calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/action/ActionCompound.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/action/ActionTransform.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace stage {
namespace {

using testing::Counted;
using CountedNode = Counted<Node>;

class NodeTest : public testing::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The counter is static and so carries over between tests; without this reset, a node left
        // by an earlier test would shift the counts below.
        CountedNode::alive = 0;
    }
};

// Lets visit() run without a graphics context; the probes ignore the renderer they are handed.
struct NullRenderer : Renderer {
    void beginFrame() override {}
    void endFrame() override {}
};

// Records its tag when drawn.
class DrawProbe : public Node {
public:
    // Builds in the same steps as a create() call: construct, init, autorelease. The pool owns the
    // result until a parent or a RefPtr takes its own reference.
    static DrawProbe* make(std::vector<int>* log, int tag) {
        auto* n = new DrawProbe();
        n->init();
        n->log_ = log;
        n->setTag(tag);
        n->autorelease();
        return n;
    }
    void draw(Renderer&, const AffineTransform&) override { log_->push_back(getTag()); }

private:
    // Borrowed, not owned. draw() uses it unchecked, so a probe has to be built through make().
    std::vector<int>* log_ = nullptr;
};

TEST_F(NodeTest, TreeOwnsItsChildren) {
    RefPtr<Node> parent(CountedNode::make());
    for (int i = 0; i < 3; ++i) parent->addChild(CountedNode::make(), 0, i);
    parent->getChildByTag(0)->addChild(CountedNode::make());
    // Drops the pool's references. What stays alive is held by the RefPtr or the tree: 1 parent +
    // 3 children + 1 grandchild = 5.
    AutoreleasePool::current().clear();
    EXPECT_EQ(CountedNode::alive, 5);

    parent->removeChildByTag(0);  // takes its grandchild along
    EXPECT_EQ(CountedNode::alive, 3);
    // The last reference to the parent goes, and its two remaining children are freed with it,
    // with no further pool clear.
    parent.reset();
    EXPECT_EQ(CountedNode::alive, 0);
}

TEST_F(NodeTest, RetainedChildOutlivesItsParent) {
    RefPtr<Node> child(CountedNode::make());
    {
        RefPtr<Node> parent(CountedNode::make());
        parent->addChild(child.get());
        // Must happen inside the block: otherwise the pool would still hold the parent after the
        // brace and nothing would be destroyed there.
        AutoreleasePool::current().clear();
    }
    EXPECT_EQ(CountedNode::alive, 1);
    // A dying parent has to clear its children's link back to it, or this call would hand out a
    // freed node.
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getReferenceCount(), 1u);
}

TEST_F(NodeTest, ChildCannotHaveTwoParents) {
    RefPtr<Node> a(Node::create()), b(Node::create());
    Node* child = Node::create();
    a->addChild(child);
    // The second add is refused, not treated as a move: the child stays with a until it is removed
    // from there.
    b->addChild(child);
    EXPECT_EQ(child->getParent(), a.get());
    EXPECT_EQ(b->getChildrenCount(), 0u);
}

TEST_F(NodeTest, UserObjectIsRetainedAndReleased) {
    RefPtr<Node> owner(Node::create());
    Node* payload = CountedNode::make();
    owner->setUserObject(payload);
    AutoreleasePool::current().clear();
    EXPECT_EQ(CountedNode::alive, 1);
    // The owner holds the last reference here, so a setter that released the old object before
    // retaining the new one would free the payload. An extra retain would show up as alive == 1
    // after the reset.
    owner->setUserObject(payload);  // same object again: no extra reference
    owner.reset();
    EXPECT_EQ(CountedNode::alive, 0);
}

TEST_F(NodeTest, EqualZKeepsOrderOfArrival) {
    RefPtr<Node> parent(Node::create());
    const int z[] = {0, -1, 2, 0, -1, 0};
    for (int tag = 0; tag < 6; ++tag) parent->addChild(Node::create(), z[tag], tag);
    auto tags = [&] {
        std::vector<int> out;
        for (Node* c : parent->getChildren()) out.push_back(c->getTag());
        return out;
    };
    // z -1 holds tags 1 and 4, z 0 holds 0, 3 and 5, and z 2 holds 2, with insertion order kept
    // inside each group.
    EXPECT_EQ(tags(), (std::vector<int>{1, 4, 0, 3, 5, 2}));
    // A reordered child goes after the siblings it now ties with.
    parent->reorderChild(parent->getChildByTag(0), 0);
    // setZOrder must re-sort the parent just as reorderChild does: tag 2 joins the -1 group behind
    // 1 and 4. Tag 0 kept its z but still moved behind 5.
    parent->getChildByTag(2)->setZOrder(-1);
    EXPECT_EQ(tags(), (std::vector<int>{1, 4, 2, 3, 5, 0}));
}

TEST_F(NodeTest, VisitDrawsNegativeZThenSelfThenTheRest) {
    std::vector<int> drawn;
    RefPtr<Node> root(DrawProbe::make(&drawn, 100));
    root->addChild(DrawProbe::make(&drawn, 1), 1);
    root->addChild(DrawProbe::make(&drawn, 2), -1);
    root->addChild(DrawProbe::make(&drawn, 3), 0);
    Node* hidden = DrawProbe::make(&drawn, 4);
    hidden->addChild(DrawProbe::make(&drawn, 5));
    hidden->setVisible(false);
    root->addChild(hidden, -2);
    root->getChildByTag(2)->addChild(DrawProbe::make(&drawn, 6), -5);

    NullRenderer r;
    root->visit(r, AffineTransform::identity());
    // Node 4 is hidden, which also drops its child 5. Node 2 comes first among the visible
    // children, and its own child 6 has z -5, so 6 precedes 2. Then the root draws itself,
    // followed by z 0 (3) and z 1 (1).
    EXPECT_EQ(drawn, (std::vector<int>{6, 2, 100, 3, 1}));
}

// One row of the transform table: the node's settings, a point in its own space and the place in
// the parent where it must land.
struct Placement {
    Point position, anchor;
    Size size;
    float scaleX, scaleY, rotation;
    bool ignoreAnchor;
    Point local, expected;
};

TEST_F(NodeTest, NodeToParentPlacesPoints) {
    // The expected value is position + rotate(scale * (local - anchor * size)). Row one: (100, 50)
    // + (0 - 20, 0 - 10) = (80, 40); scale 2 doubles the offset and gives (60, 30). With the
    // anchor ignored, anchor * size is added back: 50 + 0.5 * (0 - 50) = 25.
    const Placement cases[] = {
        // Anchor lands on the position.
        {{100, 50}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, false, {0, 0}, {80, 40}},
        // Scale pivots about the anchor.
        {{100, 50}, {0.5f, 0.5f}, {40, 20}, 2, 2, 0, false, {0, 0}, {60, 30}},
        {{0, 0}, {0, 0}, {10, 10}, 2, 3, 0, false, {1, 1}, {2, 3}},
        // Rotation is clockwise in degrees.
        {{10, 10}, {0, 0}, {10, 10}, 1, 1, 90, false, {1, 0}, {10, 9}},
        {{10, 10}, {0, 0}, {10, 10}, 1, 1, 90, false, {0, 1}, {11, 10}},
        {{0, 0}, {0.5f, 0.5f}, {2, 2}, 1, 1, 180, false, {0, 0}, {1, 1}},
        // Ignoring the anchor puts the origin on the position, but scale still
        // pivots about the anchor (a layer popping in scales about its centre).
        {{0, 0}, {0.5f, 0.5f}, {100, 100}, 1, 1, 0, true, {0, 0}, {0, 0}},
        {{0, 0}, {0.5f, 0.5f}, {100, 100}, 0.5f, 0.5f, 0, true, {0, 0}, {25, 25}},
    };
    for (const auto& c : cases) {
        RefPtr<Node> n(Node::create());
        n->setPosition(c.position);
        n->setAnchorPoint(c.anchor);
        n->setContentSize(c.size);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        Point got = n->nodeToParentTransform().apply(c.local);
        EXPECT_TRUE(got.fuzzyEquals(c.expected, 1e-4f))
            << "rotation " << c.rotation << " scale " << c.scaleX << "," << c.scaleY << " got ("
            << got.x << ", " << got.y << ")";
        // The inverse must undo the same matrix. It exists for these rows because none has a zero
        // scale.
        Point back = n->parentToNodeTransform().apply(got);
        EXPECT_TRUE(back.fuzzyEquals(c.local, 1e-4f));
    }
}

TEST_F(NodeTest, NestedConversionsRoundTrip) {
    Node* outer = Node::create();
    outer->setPosition(100, 100);
    outer->setScale(2);
    scene()->addChild(outer);
    Node* inner = Node::create();
    inner->setPosition(10, 0);
    inner->setRotation(90);
    outer->addChild(inner);
    // inner (1, 0) -> outer (10, -1) -> world (120, 98).
    EXPECT_TRUE(inner->convertToWorldSpace({1, 0}).fuzzyEquals({120, 98}, 1e-4f));

    // Off-centre anchor, unequal scale with one negative axis and an uneven angle: steps applied
    // in the wrong order can't cancel out by symmetry here.
    Node* leaf = Node::create();
    leaf->setContentSize({30, 10});
    leaf->setAnchorPoint({0.25f, 0.75f});
    leaf->setPosition(-7, 13);
    leaf->setScale(0.5f, -1.5f);
    leaf->setRotation(-33);
    inner->addChild(leaf);
    // Two opposite corners and one point outside the content box; conversion must not clip to the
    // box.
    for (Point p : {Point{0, 0}, Point{30, 10}, Point{-4.5f, 17}}) {
        Point world = leaf->convertToWorldSpace(p);
        EXPECT_TRUE(leaf->convertToNodeSpace(world).fuzzyEquals(p, 1e-3f));
        // The AR variants measure from the anchor point, here (0.25 * 30, 0.75 * 10) = (7.5, 7.5),
        // instead of from the origin.
        EXPECT_TRUE(
            leaf->convertToNodeSpaceAR(leaf->convertToWorldSpaceAR(p)).fuzzyEquals(p, 1e-3f));
    }
    // The anchor point in world space is where the parent puts the position.
    EXPECT_TRUE(leaf->convertToWorldSpaceAR({0, 0}).fuzzyEquals(
        inner->convertToWorldSpace({-7, 13}), 1e-3f));
    RefPtr<Touch> touch(Touch::create(1, leaf->convertToWorldSpace({3, 4})));
    EXPECT_TRUE(leaf->convertTouchToNodeSpace(touch.get()).fuzzyEquals({3, 4}, 1e-3f));
    AffineTransform both = leaf->nodeToWorldTransform().concat(leaf->worldToNodeTransform());
    EXPECT_NEAR(both.a, 1, 1e-4f);
    EXPECT_NEAR(both.b, 0, 1e-4f);
    // Looser than the checks above because translation is computed from world coordinates around
    // 100, which magnify rounding error.
    EXPECT_NEAR(both.tx, 0, 1e-3f);
}

TEST_F(NodeTest, BoundingBoxIsInParentSpace) {
    RefPtr<Node> n(Node::create());
    n->setContentSize({40, 20});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(100, 100);
    // Centred on (100, 100): x runs 80 to 120 and y 90 to 110. A quarter turn swaps the two
    // extents.
    EXPECT_EQ(n->boundingBox(), (Rect{80, 90, 40, 20}));
    n->setRotation(90);
    Rect r = n->boundingBox();
    EXPECT_NEAR(r.origin.x, 90, 1e-4f);
    EXPECT_NEAR(r.origin.y, 80, 1e-4f);
    EXPECT_NEAR(r.size.width, 20, 1e-4f);
    EXPECT_NEAR(r.size.height, 40, 1e-4f);
    n->setRotation(0);
    n->setScale(-1, 2);  // a flipped node still has a positive-sized box
    // Mirroring about the centre leaves x at 80 to 120; doubling the height of 20 gives y 80 to
    // 120.
    EXPECT_EQ(n->boundingBox(), (Rect{80, 80, 40, 40}));
}

// Records enter and exit calls.
class LifeProbe : public Node {
public:
    static LifeProbe* make(std::vector<std::string>* log, std::string name) {
        auto* n = new LifeProbe();
        n->init();
        n->log_ = log;
        n->setName(std::move(name));
        n->autorelease();
        return n;
    }
    // The base call enters the children, so logging after it puts a child's line ahead of its
    // parent's.
    void onEnter() override {
        Node::onEnter();
        log_->push_back("enter " + getName());
    }
    // Mirrors onEnter: logging comes before the base call, which exits the children, so the
    // parent's line is first.
    void onExit() override {
        log_->push_back("exit " + getName());
        Node::onExit();
    }

private:
    std::vector<std::string>* log_ = nullptr;
};

TEST_F(NodeTest, EnterAndExitReachTheWholeSubtree) {
    std::vector<std::string> log;
    Node* parent = LifeProbe::make(&log, "p");
    Node* child = LifeProbe::make(&log, "c");
    parent->addChild(child);
    // Joining a parent that isn't running must not trigger onEnter.
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child->isRunning());

    scene()->addChild(parent);
    EXPECT_EQ(log, (std::vector<std::string>{"enter c", "enter p"}));
    EXPECT_TRUE(child->isRunning());
    Node* late = LifeProbe::make(&log, "late");
    child->addChild(late);  // joining a running tree enters at once
    EXPECT_TRUE(late->isRunning());

    log.clear();
    // Passing false skips clean-up but not onExit. The nodes can still be read afterwards because
    // the pool has not been cleared.
    parent->removeFromParentAndCleanup(false);
    EXPECT_EQ(log, (std::vector<std::string>{"exit p", "exit c", "exit late"}));
    EXPECT_FALSE(late->isRunning());
}

TEST_F(NodeTest, CleanupOnRemovalStopsCallbacks) {
    int runs = 0;
    Node* kept = Node::create();
    Node* cleaned = Node::create();
    RefPtr<Node> keepAlive(kept), keepAlive2(cleaned);
    for (Node* n : {kept, cleaned}) {
        scene()->addChild(n);
        n->schedule([&](float) { ++runs; }, "tick", 0);
    }
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    scheduler->update(0.1f);
    EXPECT_EQ(runs, 2);

    // Without clean-up the timer stays registered but paused; with clean-up it is unscheduled.
    scene()->removeChild(kept, false);
    scene()->removeChild(cleaned, true);
    EXPECT_TRUE(kept->isScheduled("tick"));
    EXPECT_FALSE(cleaned->isScheduled("tick"));
    scheduler->update(0.1f);
    EXPECT_EQ(runs, 2);  // the kept one is paused while off the tree

    // Re-entering the scene resumes the timer without a new schedule() call, so one more tick
    // makes 2 + 1 = 3.
    scene()->addChild(kept);
    scheduler->update(0.1f);
    EXPECT_EQ(runs, 3);
}

TEST_F(NodeTest, CallbacksOfANodeFreedWithoutCleanupNeverRun) {
    bool ran = false;
    {
        RefPtr<Node> n(Node::create());
        scene()->addChild(n.get());
        n->schedule([&ran, node = n.get()](float) { ran = node->isRunning(); }, "probe", 0);
        scene()->removeChild(n.get(), false);
        // Undoes the pause that the removal caused, so the timer is live when its node dies.
        n->resumeSchedulerAndActions();
    }
    // Frees the node if the pool still holds it. The callback keeps a raw pointer to that node, so
    // the next update must not call it.
    AutoreleasePool::current().clear();
    Director::getInstance()->getScheduler()->update(0.1f);
    EXPECT_FALSE(ran);
}

TEST_F(NodeTest, ActionsRunOnlyWhileOnTheRunningTree) {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    RefPtr<Node> n(Node::create());
    n->runAction(MoveBy::create(1, {100, 0}));
    scheduler->update(0.5f);
    EXPECT_EQ(n->getPositionX(), 0);  // waits until it enters

    scene()->addChild(n.get());
    // Time spent off the tree is not caught up: 0.25 s of a 1 s move by 100 gives 25, the paused
    // 0.25 s adds nothing, and the next 0.25 s gives 50.
    scheduler->update(0.25f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 25);
    scene()->removeChild(n.get(), false);  // paused, not stopped
    scheduler->update(0.25f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 25);
    EXPECT_EQ(n->numberOfRunningActions(), 1u);

    scene()->addChild(n.get());
    scheduler->update(0.25f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 50);
    scene()->removeChild(n.get(), true);  // clean-up stops it
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(NodeTest, NodeRemovingItselfMidSequenceIsFreedAfterwards) {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    CountedNode* n = CountedNode::make();
    scene()->addChild(n);
    n->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                  CallFunc::create([n] { n->setTag(7); })));
    AutoreleasePool::current().clear();
    // One 0.2 s step passes the 0.1 s delay, so the removal and the following callback run in the
    // same update. The callback writes to n after the scene has let go of it, so the node has to
    // be kept alive until the step ends.
    scheduler->update(0.2f);
    // Allows for a final release that was deferred to the pool before the count is checked.
    AutoreleasePool::current().clear();
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    EXPECT_EQ(CountedNode::alive, 0);
}

TEST_F(NodeTest, OpacityAndColourCascadeWhenEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene()->addChild(parent);
    parent->setOpacity(128);
    parent->setColor({255, 128, 0});
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);  // cascading is off by default
    EXPECT_EQ(child->getDisplayedColor(), Color3B::white());

    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    // 128 * 128 / 255 is about 64. The child's own white takes on the parent's colour unchanged.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 128, 0}));
    EXPECT_EQ(child->getOpacity(), 128);  // its own value is untouched

    Node* grandchild = Node::create();
    child->setCascadeOpacityEnabled(true);
    child->addChild(grandchild);
    // The flag acts on a node's children, and adding a child applies it at once: 255 times the
    // child's displayed 64, not its own 128.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    parent->setOpacity(255);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);

    // Switching the flag off must recompute the children, returning the child to its own 128.
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    child->removeFromParent();
    EXPECT_EQ(child->getDisplayedColor(), Color3B::white());
}

}  // namespace
}  // namespace stage
