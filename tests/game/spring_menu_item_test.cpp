/*
 * Drives a menu button through its touch calls, advances a test clock and checks when its callback
 * runs, which sounds it plays and how its scale and colour change. A tap is selected, unselected
 * and activate, in that order. The time of the last attempt is a static member shared by all
 * buttons, so tests with several rounds set it back to zero between them. Sounds are read from the
 * fixture's record of audio calls.
 */
#include <gtest/gtest.h>

#include "GameTestFixture.h"
#include "engine/action/Actions.h"
#include "engine/core/Clock.h"
#include "engine/scene/Node.h"
#include "game/ui/ActionEffects.h"
#include "game/ui/SpringMenuItem.h"

namespace {

class SpringMenuItemTest : public GameTest {
protected:
    // The counter is captured by pointer, so it must outlive the item. The item comes back without
    // a lasting owner, so callers wrap it in a RefPtr.
    SpringMenuItem* makeItem(bool scaleOnPress, bool clickSound, int* fired) {
        stage::Node* image = stage::Node::create();
        image->setContentSize({100, 60});
        image->addChild(stage::Node::create());
        return SpringMenuItem::createSpringMenuItem(
            image, [fired](stage::Ref*) { ++*fired; }, scaleOnPress, 0.4, clickSound);
    }
    void press(SpringMenuItem* item) {
        item->selected();
        item->unselected();
        item->activate();
    }
};

struct Press {
    int button;
    double at;  // seconds since the first press
    bool fires;
};

// Refused attempts restart the interval too. In the second list the press at 0.6 comes 0.6 s after
// the accepted one but only 0.3 s after a refused one, so it is refused; 1.3 fires because 1.3 -
// 0.9 is 0.4.
TEST_F(SpringMenuItemTest, IntervalCountsFromThePreviousAttemptOfAnyButton) {
    const std::vector<std::vector<Press>> cases = {
        // Two buttons 0.3 s apart: the second is refused; 0.5 s later one fires.
        {{0, 0.0, true}, {1, 0.3, false}, {1, 0.8, true}},
        // Presses that keep coming 0.3 s apart are all refused after the first.
        {{0, 0.0, true}, {0, 0.3, false}, {0, 0.6, false}, {0, 0.9, false}, {0, 1.3, true}},
        // Exactly the interval is enough.
        {{0, 0.0, true}, {1, 0.4, true}, {0, 0.8, true}},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(c);
        // The clock runs on from one case to the next, so without this the first press would come
        // right after the previous case's last attempt and be refused.
        SpringMenuItem::lastActivationTime = 0;
        audio().clearCalls();
        int fired[2] = {0, 0};
        stage::RefPtr<SpringMenuItem> items[2] = {makeItem(true, true, &fired[0]),
                                                  makeItem(true, true, &fired[1])};
        const double start = now();
        int expectedFired[2] = {0, 0};
        for (const Press& p : cases[c]) {
            advance(start + p.at - now());
            int before = fired[p.button];
            press(items[p.button].get());
            EXPECT_EQ(fired[p.button] - before, p.fires ? 1 : 0) << "press at " << p.at;
            expectedFired[p.button] += p.fires;
        }
        // Exactly one click per accepted press, none for a refused one.
        EXPECT_EQ(countPlays("sound/button.mp3"),
                  static_cast<size_t>(expectedFired[0] + expectedFired[1]));
    }
}

TEST_F(SpringMenuItemTest, ClickSoundOnlyWhenAsked) {
    int fired = 0;
    stage::RefPtr<SpringMenuItem> quiet = makeItem(true, false, &fired);
    press(quiet.get());
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(audio().callsOf("playEffect").empty());
}

// Tinted button greys itself and its image children without wobble.
TEST_F(SpringMenuItemTest, TintedButtonGreysWithChildrenNoWobble) {
    int fired = 0;
    stage::RefPtr<SpringMenuItem> item = makeItem(false, false, &fired);
    // The node that makeItem adds inside the image, there so that the tint can be seen to reach
    // it.
    stage::Node* child = item->getNormalImage()->getChildren()[0];
    item->selected();
    EXPECT_EQ(item->getColor(), (stage::Color3B{200, 200, 200}));
    EXPECT_EQ(child->getColor(), (stage::Color3B{200, 200, 200}));
    item->unselected();
    EXPECT_EQ(item->getColor(), (stage::Color3B{255, 255, 255}));
    EXPECT_EQ(child->getColor(), (stage::Color3B{255, 255, 255}));
    item->activate();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(item->numberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(item->getScale(), 1.0f);
}

TEST_F(SpringMenuItemTest, ScalingButtonShrinksWhileHeldAndSettlesAtOne) {
    int fired = 0;
    stage::RefPtr<SpringMenuItem> item = makeItem(true, false, &fired);
    stage::RefPtr<stage::Node> parent = stage::Node::create();
    parent->addChild(item.get());
    parent->onEnter();
    item->selected();
    advance(0.2);
    EXPECT_NEAR(item->getScale(), 0.9f, 1e-4);
    item->unselected();
    item->activate();
    advance(0.6);
    EXPECT_NEAR(item->getScaleX(), 1.0f, 1e-4);
    EXPECT_NEAR(item->getScaleY(), 1.0f, 1e-4);
    EXPECT_EQ(item->numberOfRunningActions(), 0u);
    parent->onExit();
}

TEST_F(SpringMenuItemTest, JellyWobbleWalksItsEightStepsAndEndsAtOne) {
    // Scale in x and y at the end of each step. The 0.4 s are split over eight steps, so one lasts
    // 0.05 s, and the whole run with its 0.1 s wait takes 0.5 s.
    const float steps[8][2] = {{1.0f, 1.3f}, {1.3f, 0.8f}, {0.8f, 0.8f}, {1.0f, 1.0f},
                               {1.0f, 1.2f}, {1.2f, 0.9f}, {0.9f, 0.9f}, {1.0f, 1.0f}};
    stage::RefPtr<stage::Node> node = stage::Node::create();
    node->onEnter();
    // Starts from a scale that no step uses, which tells the wait apart from the wobble and shows
    // that the steps aim at fixed scales, not at multiples of the starting one.
    node->setScale(0.5f);
    node->runAction(ActionEffects::jellyEffect(0.4f, 0.1f));
    advance(0.05, 0.05);
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.5f);  // still waiting
    advance(0.05, 0.05);
    for (const auto& s : steps) {
        advance(0.05, 0.05);
        EXPECT_NEAR(node->getScaleX(), s[0], 1e-3);
        EXPECT_NEAR(node->getScaleY(), s[1], 1e-3);
    }
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    node->onExit();
}

// A screen that leaves at once removes its own button from the callback: the
// button goes with the screen (no use after free when the screen held its only
// reference) and no wobble is left on it to keep it alive.
TEST_F(SpringMenuItemTest, CallbackThatRemovesItsButtonLeavesNothingBehind) {
    for (bool held : {false, true}) {
        SCOPED_TRACE(held);
        audio().clearCalls();
        SpringMenuItem::lastActivationTime = 0;
        stage::RefPtr<stage::Node> screen = stage::Node::create();
        screen->onEnter();
        SpringMenuItem* item = SpringMenuItem::createSpringMenuItem(
            stage::Node::create(),
            [](stage::Ref* sender) { static_cast<stage::Node*>(sender)->removeFromParent(); }, true,
            0.4, true);
        screen->addChild(item);
        // With held false the screen's reference is the last one once the pool has let go, so the
        // callback destroys the item inside its own activate. With held true the item outlives its
        // removal and can be examined.
        stage::RefPtr<SpringMenuItem> keep = held ? item : nullptr;
        advance(0.1);  // the pool lets go of the item
        item->selected();
        item->unselected();
        item->activate();
        EXPECT_EQ(screen->getChildrenCount(), 0u);
        EXPECT_EQ(countPlays("sound/button.mp3"), 1u);
        // Without the extra reference item dangles by now, so only keep may be read.
        if (held) {
            EXPECT_EQ(keep->numberOfRunningActions(), 0u);
        }
        advance(0.5);
        screen->onExit();
    }
}

}  // namespace
