/*
 * Feeds made-up touches and back-key presses straight into the dispatchers and compares a log of
 * strings with the expected order of calls. The first half gives each test its own TouchDispatcher
 * with plain Recorder handlers. The second uses the Director's dispatchers with layers in a scene,
 * where adding, removing or switching a layer decides whether it is registered. A touch is offered
 * to handlers in order, the return value of touchBegan claims it or not, and only claimants hear
 * its later events.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Layer.h"

namespace stage {
namespace {

using Log = std::vector<std::string>;

// A handler that logs every event it sees and claims began touches when told.
struct Recorder : TouchDelegate {
    Recorder(Log* into, std::string called, bool claimsTouches)
        : log(into), name(std::move(called)), claims(claimsTouches) {}
    bool touchBegan(Touch*) override {
        log->push_back(name + " began");
        if (onBegan) onBegan();
        return claims;
    }
    void touchMoved(Touch* t) override {
        log->push_back(name + " moved");
        lastDelta = t->getDelta();
    }
    void touchEnded(Touch*) override {
        log->push_back(name + " ended");
        // Must stay last: the hook may destroy this recorder, as the third one in
        // ChangesDuringDispatchAreSafe does, and no member may be touched after that.
        if (onEnded) onEnded();
    }
    void touchCancelled(Touch*) override { log->push_back(name + " cancelled"); }

    Log* log;
    std::string name;
    bool claims;
    Point lastDelta;
    std::function<void()> onBegan, onEnded;
};

TEST(TouchDispatcherTest, OffersInPriorityThenRegistrationOrder) {
    Log log;
    TouchDispatcher d;
    struct Entry {
        const char* name;
        int priority;
    };
    const Entry entries[] = {{"a", 5}, {"b", -128}, {"c", 0}, {"d", 5}, {"e", -714}, {"f", 0}};
    std::vector<std::unique_ptr<Recorder>> handlers;
    for (auto& s : entries) {
        handlers.push_back(std::make_unique<Recorder>(&log, s.name, false));
        d.addTargetedDelegate(handlers.back().get(), s.priority, false);
    }
    d.touchesBegan(1, {0, 0});
    // Among equal priorities the handler registered last is asked first.
    EXPECT_EQ(log, (Log{"e began", "b began", "f began", "c began", "d began", "a began"}));

    // A new priority moves a handler; it keeps its registration rank among ties.
    log.clear();
    // a moves from 5 to 0 and joins c and f. It was registered before both, so it is asked after
    // them, but ahead of d at 5.
    d.setPriority(0, handlers[0].get());
    d.touchesBegan(2, {0, 0});
    EXPECT_EQ(log, (Log{"e began", "b began", "f began", "c began", "a began", "d began"}));
}

TEST(TouchDispatcherTest, ClaimantsGetTheRestAndSwallowingStopsTheOffer) {
    Log log;
    TouchDispatcher d;
    Recorder skip(&log, "skip", false), share(&log, "share", true), swallow(&log, "swallow", true),
        below(&log, "below", true);
    d.addTargetedDelegate(&skip, -1, true);  // swallowing only matters once claimed
    d.addTargetedDelegate(&swallow, 0, true);
    d.addTargetedDelegate(&share, 0, false);  // registered last: asked first
    d.addTargetedDelegate(&below, 1, false);

    // skip declines, so its swallowing has no effect; share claims but lets the touch through;
    // swallow claims and stops it, so below is never asked. The move from (10, 10) to (13, 6)
    // gives the delta (3, -4).
    d.touchesBegan(7, {10, 10});
    d.touchesMoved(7, {13, 6});
    d.touchesEnded(7, {13, 6});
    EXPECT_EQ(log, (Log{"skip began", "share began", "swallow began", "share moved",
                        "swallow moved", "share ended", "swallow ended"}));
    EXPECT_EQ(share.lastDelta, (Point{3, -4}));

    // Events for a touch nobody claimed, or that already ended, go nowhere.
    log.clear();
    d.touchesMoved(7, {0, 0});
    d.touchesEnded(7, {0, 0});
    d.touchesEnded(99, {0, 0});
    EXPECT_TRUE(log.empty());
}

TEST(TouchDispatcherTest, TouchesAreTrackedPerFinger) {
    Log log;
    TouchDispatcher d;
    Recorder left(&log, "left", true), right(&log, "right", true);
    d.addTargetedDelegate(&left, 0, true);
    d.addTargetedDelegate(&right, 1, true);
    d.touchesBegan(1, {0, 0});
    // left claimed and swallowed touch 1, so right was not asked. Now left declines touch 2 and
    // right takes it. The end of 1 and the cancel of 2 must each reach just the handler that
    // claimed that finger.
    left.claims = false;
    d.touchesBegan(2, {0, 0});
    d.touchesEnded(1, {0, 0});
    d.touchesCancelled(2, {0, 0});
    EXPECT_EQ(log,
              (Log{"left began", "left began", "right began", "left ended", "right cancelled"}));
}

TEST(TouchDispatcherTest, ChangesDuringDispatchAreSafe) {
    Log log;
    TouchDispatcher d;
    Recorder first(&log, "first", false), second(&log, "second", true), added(&log, "added", true);
    auto third = std::make_unique<Recorder>(&log, "third", true);
    // A handler removed from inside a callback is not called again, even in
    // the same offer; one added there waits for the next touch.
    first.onBegan = [&] {
        d.removeDelegate(&second);
        d.addTargetedDelegate(&added, -10, true);
    };
    d.addTargetedDelegate(&first, 0, false);
    d.addTargetedDelegate(&second, 1, false);
    d.addTargetedDelegate(third.get(), 2, false);
    // The claimant removes and destroys itself when its touch ends.
    third->onEnded = [&] {
        d.removeDelegate(third.get());
        third.reset();
    };
    // first drops second before its turn and adds a handler that misses this touch, so third is
    // the one to claim it. After third has removed itself, first and added remain.
    d.touchesBegan(1, {0, 0});
    d.touchesEnded(1, {0, 0});
    EXPECT_EQ(log, (Log{"first began", "third began", "third ended"}));
    EXPECT_FALSE(d.hasDelegate(&second));
    EXPECT_EQ(d.delegateCount(), 2u);

    log.clear();
    first.onBegan = nullptr;
    // added stands at -10, ahead of first, and swallows what it claims, so first is not asked.
    d.touchesBegan(2, {0, 0});
    EXPECT_EQ(log, (Log{"added began"}));
}

TEST(TouchDispatcherTest, RemovedClaimantHearsNoMore) {
    Log log;
    TouchDispatcher d;
    Recorder a(&log, "a", true), b(&log, "b", true);
    d.addTargetedDelegate(&a, 0, false);
    d.addTargetedDelegate(&b, 1, false);
    d.touchesBegan(1, {0, 0});
    // Both claimed the touch, as neither swallows; dropping a in the middle of it must not cost b
    // the rest.
    d.removeDelegate(&a);
    d.touchesMoved(1, {1, 1});
    d.touchesEnded(1, {1, 1});
    EXPECT_EQ(log, (Log{"a began", "b began", "b moved", "b ended"}));
}

TEST(TouchDispatcherTest, DisabledDispatchStillEndsClaimedTouches) {
    Log log;
    TouchDispatcher d;
    Recorder a(&log, "a", true);
    d.addTargetedDelegate(&a, 0, true);
    d.touchesBegan(1, {0, 0});
    // Switching off blocks new touches and moves, but an end still goes to the claimant, which
    // would otherwise hold a touch that never finishes.
    d.setDispatchEnabled(false);
    d.touchesBegan(2, {0, 0});
    d.touchesMoved(1, {1, 1});
    d.touchesEnded(1, {1, 1});
    EXPECT_EQ(log, (Log{"a began", "a ended"}));
}

// --- layers ------------------------------------------------------------------------

class ProbeLayer : public Layer {
public:
    // Returns an autoreleased layer: the caller has to add it to a parent or hold it in a RefPtr
    // for it to outlive the pool.
    static ProbeLayer* make(Log* log, std::string name) {
        auto* l = new ProbeLayer();
        l->init();
        l->log_ = log;
        l->setName(std::move(name));
        l->autorelease();
        return l;
    }
    bool touchBegan(Touch*) override {
        log_->push_back(getName() + " touch");
        return true;
    }
    void keyBackClicked() override {
        log_->push_back(getName() + " back");
        if (removeOnBack) removeFromParent();
    }
    bool removeOnBack = false;

private:
    Log* log_ = nullptr;
};

// A layer in front of everything, as a modal curtain would be.
class CurtainLayer : public ProbeLayer {
public:
    static CurtainLayer* make(Log* log) {
        auto* l = new CurtainLayer();
        l->init();
        l->setName("curtain");
        l->log = log;
        l->autorelease();
        return l;
    }
    // Registers with a fixed priority and swallowing instead of the layer's own settings, so the
    // curtain is asked before handlers with a higher number, whatever the order they were added
    // in.
    void registerWithTouchDispatcher() override {
        Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, -714, true);
    }
    bool touchBegan(Touch*) override {
        log->push_back("curtain touch");
        return true;
    }
    Log* log = nullptr;
};

class LayerInputTest : public testing::SceneFixture {
protected:
    TouchDispatcher* touches() { return Director::getInstance()->getTouchDispatcher(); }
    KeypadDispatcher* keys() { return Director::getInstance()->getKeypadDispatcher(); }
};

TEST_F(LayerInputTest, LayerTakesTouchesOnlyWhileRunning) {
    Log log;
    ProbeLayer* layer = ProbeLayer::make(&log, "layer");
    // Keeps the layer alive while it is out of the tree, since it is added a second time below.
    RefPtr<Layer> keep(layer);
    // Outside the scene this is only remembered; addChild then brings the registration.
    layer->setTouchEnabled(true);
    EXPECT_FALSE(touches()->hasDelegate(layer));
    scene()->addChild(layer);
    EXPECT_TRUE(touches()->hasDelegate(layer));
    touches()->touchesBegan(1, {5, 5});
    touches()->touchesEnded(1, {5, 5});
    layer->removeFromParent();
    EXPECT_FALSE(touches()->hasDelegate(layer));
    touches()->touchesBegan(2, {5, 5});
    EXPECT_EQ(log, (Log{"layer touch"}));

    scene()->addChild(layer);
    layer->setTouchEnabled(false);
    EXPECT_FALSE(touches()->hasDelegate(layer));
}

TEST_F(LayerInputTest, OverriddenRegistrationAndPriorityChanges) {
    Log log;
    ProbeLayer* plain = ProbeLayer::make(&log, "plain");
    plain->setTouchEnabled(true);
    plain->setSwallowsTouches(true);
    scene()->addChild(plain);
    CurtainLayer* curtain = CurtainLayer::make(&log);
    curtain->setTouchEnabled(true);
    scene()->addChild(curtain);

    // The curtain claims and swallows touch 1, so plain logs only touch 2, after the curtain has
    // left.
    touches()->touchesBegan(1, {0, 0});
    touches()->touchesEnded(1, {0, 0});
    curtain->removeFromParent();
    touches()->touchesBegan(2, {0, 0});
    touches()->touchesEnded(2, {0, 0});
    EXPECT_EQ(log, (Log{"curtain touch", "plain touch"}));

    // A priority change while running re-registers at once.
    log.clear();
    ProbeLayer* front = ProbeLayer::make(&log, "front");
    front->setTouchEnabled(true);
    front->setSwallowsTouches(true);
    scene()->addChild(front);
    // front then claims and swallows touch 3, so plain, still in the scene, logs nothing.
    front->setTouchPriority(-1);
    touches()->touchesBegan(3, {0, 0});
    EXPECT_EQ(log, (Log{"front touch"}));
}

TEST_F(LayerInputTest, BackKeyGoesToLayersWithItOn) {
    Log log;
    ProbeLayer* a = ProbeLayer::make(&log, "a");
    ProbeLayer* b = ProbeLayer::make(&log, "b");
    ProbeLayer* c = ProbeLayer::make(&log, "c");
    ProbeLayer* offTree = ProbeLayer::make(&log, "off");
    // offTree has no parent, so this reference is what keeps it. It has the key switched on like a
    // and c, yet hears nothing because it is not in the scene; b is in the scene with the key off.
    RefPtr<Layer> keep(offTree);
    a->setKeypadEnabled(true);
    c->setKeypadEnabled(true);
    offTree->setKeypadEnabled(true);
    for (Layer* l : {a, b, c}) scene()->addChild(l);

    EXPECT_TRUE(keys()->dispatchBack());
    EXPECT_EQ(log, (Log{"a back", "c back"}));

    // A layer that leaves the tree from its own back handler is safe, and
    // stops hearing keys.
    log.clear();
    a->removeOnBack = true;
    // a leaves during the first press without costing c its turn; the second press reaches c
    // alone.
    keys()->dispatchBack();
    keys()->dispatchBack();
    EXPECT_EQ(log, (Log{"a back", "c back", "c back"}));

    log.clear();
    c->setKeypadEnabled(false);
    // False tells the caller that no layer took the key.
    EXPECT_FALSE(keys()->dispatchBack());
    EXPECT_TRUE(log.empty());
}

TEST_F(LayerInputTest, LayerRemovingItselfFromItsTouchIsSafe) {
    struct SelfRemover : Layer {
        bool touchBegan(Touch*) override {
            // Gives up the scene's reference, the only one the test leaves, so the next line works
            // only if the layer is held until this call returns.
            removeFromParent();
            return isTouchEnabled();  // still reading its own state afterwards
        }
    };
    // Made without autorelease, so no pool holds a second reference that would hide an early
    // delete.
    auto* layer = new SelfRemover();
    layer->init();
    layer->setTouchEnabled(true);
    scene()->addChild(layer);
    layer->release();  // the scene holds the only reference
    touches()->touchesBegan(1, {0, 0});
    touches()->touchesEnded(1, {0, 0});
    EXPECT_EQ(touches()->delegateCount(), 0u);
}

}  // namespace
}  // namespace stage
