#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemLabel.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/MenuItemToggle.h"

namespace stage {
namespace {

using Log = std::vector<std::string>;

// A sprite item that logs the menu's calls and its callback.
class ProbeItem : public MenuItemSprite {
public:
    // The 100 x 50 image gives the item its touch area, centred on `at`. The result is
    // autoreleased, so the caller must add it to a menu or retain it.
    static ProbeItem* make(Log* log, std::string name, Point at) {
        auto* item = new ProbeItem();
        Node* image = Node::create();
        image->setContentSize({100, 50});
        // The lambda takes its own copy of the name here, before the name is moved into the item
        // further down.
        item->init(image, nullptr, nullptr,
                   [log, name](Ref*) { log->push_back(name + " callback"); });
        // The overrides below use this pointer unchecked, so it is set before the item can receive
        // a touch.
        item->log_ = log;
        item->setName(std::move(name));
        item->setPosition(at);
        item->autorelease();
        return item;
    }
    void selected() override {
        log_->push_back(getName() + " selected");
        MenuItemSprite::selected();
    }
    void unselected() override {
        log_->push_back(getName() + " unselected");
        MenuItemSprite::unselected();
    }
    // Logged before the base call, because the base runs the callback: "activate" must come ahead
    // of "callback" in the log.
    void activate() override {
        log_->push_back(getName() + " activate");
        MenuItemSprite::activate();
    }

private:
    // Not owned; it points at the log in the test fixture and must outlive the item's last call.
    Log* log_ = nullptr;
};

// Claims whatever reaches it, to see which touches a menu lets through.
class CatchAllLayer : public Layer {
public:
    // Returning true claims the touch. Only beginnings are counted, so a whole tap adds one.
    bool touchBegan(Touch*) override {
        ++caught;
        return true;
    }
    int caught = 0;
};

class MenuTest : public testing::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        a_ = ProbeItem::make(&log_, "a", {100, 100});  // covers (50..150, 75..125)
        // Covers (50..150, 275..325), clear of the first item.
        b_ = ProbeItem::make(&log_, "b", {100, 300});
        menu_ = Menu::create({a_, b_});
        // With the menu at the origin, item positions and touch points use the same numbers.
        menu_->setPosition(0, 0);
        scene()->addChild(menu_);
    }
    TouchDispatcher* touches() { return Director::getInstance()->getTouchDispatcher(); }
    // Press and release at one point, always as touch 1; a test that holds another touch meanwhile
    // needs a different id.
    void tap(Point p) {
        touches()->touchesBegan(1, p);
        touches()->touchesEnded(1, p);
    }

    Log log_;
    ProbeItem* a_ = nullptr;
    ProbeItem* b_ = nullptr;
    Menu* menu_ = nullptr;
};

TEST_F(MenuTest, PressReleaseActivateOrder) {
    touches()->touchesBegan(1, {60, 80});
    EXPECT_TRUE(a_->isSelected());
    // Moving from (60, 80) to (140, 120) stays inside (50..150, 75..125), so it must log nothing.
    touches()->touchesMoved(1, {140, 120});  // still on the item
    touches()->touchesEnded(1, {140, 120});
    EXPECT_EQ(log_, (Log{"a selected", "a unselected", "a activate", "a callback"}));
    EXPECT_FALSE(a_->isSelected());
}

TEST_F(MenuTest, DraggingOffCancelsAndComingBackReselects) {
    touches()->touchesBegan(1, {100, 100});
    // y = 200 is beyond the item's upper edge at 125, so the press is dropped before the finger
    // lifts.
    touches()->touchesMoved(1, {100, 200});
    touches()->touchesEnded(1, {100, 200});
    EXPECT_EQ(log_, (Log{"a selected", "a unselected"}));

    log_.clear();
    touches()->touchesBegan(1, {100, 100});
    touches()->touchesMoved(1, {100, 200});
    // Back inside at y = 110, with the same touch still down, the item is selected again and the
    // release counts.
    touches()->touchesMoved(1, {100, 110});
    touches()->touchesEnded(1, {100, 110});
    EXPECT_EQ(log_, (Log{"a selected", "a unselected", "a selected", "a unselected", "a activate",
                         "a callback"}));

    log_.clear();
    touches()->touchesBegan(1, {100, 100});
    // A cancel over the item unselects it like a release but must not activate it.
    touches()->touchesCancelled(1, {100, 100});
    EXPECT_EQ(log_, (Log{"a selected", "a unselected"}));
}

TEST_F(MenuTest, DraggingOntoAnotherItemMovesTheSelection) {
    touches()->touchesBegan(1, {100, 100});
    // The touch goes straight from one item to the other: the old one is unselected before the new
    // one is selected, and the release fires the one under the finger.
    touches()->touchesMoved(1, {100, 300});
    touches()->touchesEnded(1, {100, 300});
    EXPECT_EQ(log_, (Log{"a selected", "a unselected", "b selected", "b unselected", "b activate",
                         "b callback"}));
}

// A dialog: a layer that swallows every touch at -138 with its own button menu
// inside at the same priority, over the fixture's menu at the default priority.
TEST_F(MenuTest, DialogMenuAnswersBeforeItsDialog) {
    auto* dialog = new CatchAllLayer();
    dialog->init();
    dialog->setTouchPriority(-138);
    dialog->setSwallowsTouches(true);
    dialog->setTouchEnabled(true);
    ProbeItem* ok = ProbeItem::make(&log_, "ok", {400, 600});
    Menu* buttons = Menu::create({ok});
    buttons->setPosition(0, 0);
    buttons->setHandlerPriority(-138);
    dialog->addChild(buttons);
    // Holds the dialog while it is off the scene between rounds; the release below gives up the
    // reference from new, leaving this one.
    RefPtr<Layer> keep(dialog);
    dialog->release();

    // Entered whole, as a dialog is shown; and entered again after leaving.
    for (int round = 0; round < 2; ++round) {
        log_.clear();
        dialog->caught = 0;
        scene()->addChild(dialog);
        tap({400, 600});  // the dialog's button
        tap({100, 100});  // the menu under the dialog
        tap({700, 50});   // nothing
        EXPECT_EQ(log_, (Log{"ok selected", "ok unselected", "ok activate", "ok callback"}))
            << round;
        // The taps on the menu underneath and on nothing; the one on the button stopped at the
        // inner menu.
        EXPECT_EQ(dialog->caught, 2) << round;
        dialog->removeFromParent();
    }

    // A button menu added to a dialog already on screen answers first too.
    log_.clear();
    // Here the dialog is already registered when the second menu arrives with the same priority,
    // so arrival order alone would put the menu behind it.
    scene()->addChild(dialog);
    ProbeItem* later = ProbeItem::make(&log_, "later", {400, 800});
    Menu* more = Menu::create({later});
    more->setPosition(0, 0);
    more->setHandlerPriority(-138);
    dialog->addChild(more);
    tap({400, 800});
    EXPECT_EQ(log_,
              (Log{"later selected", "later unselected", "later activate", "later callback"}));
}

// A dialog on screen that changes its priority or swallowing keeps its rank:
// it stays behind the menu inside it, and keeps the touch it holds.
TEST_F(MenuTest, DialogChangingItsPriorityStaysBehindItsMenu) {
    struct Dialog : CatchAllLayer {
        void touchEnded(Touch*) override { ++ended; }
        int ended = 0;
    };
    auto* dialog = new Dialog();
    dialog->init();
    // Enabled with its default priority and swallowing, so that both can be changed later while it
    // is registered.
    dialog->setTouchEnabled(true);
    ProbeItem* ok = ProbeItem::make(&log_, "ok", {400, 600});
    Menu* buttons = Menu::create({ok});
    buttons->setPosition(0, 0);
    buttons->setHandlerPriority(-138);
    dialog->addChild(buttons);
    scene()->addChild(dialog);
    dialog->release();

    // Touch 2 is claimed by the dialog and stays down across both changes; the later tap uses
    // touch 1, so the two don't mix.
    touches()->touchesBegan(2, {700, 50});
    dialog->setTouchPriority(-138);
    dialog->setSwallowsTouches(true);
    EXPECT_TRUE(touches()->hasDelegate(dialog));
    // The end must still reach the dialog, which it would not if changing the settings had dropped
    // the claimed touch.
    touches()->touchesEnded(2, {700, 50});
    tap({400, 600});
    EXPECT_EQ(log_, (Log{"ok selected", "ok unselected", "ok activate", "ok callback"}));
    // Only the held touch was caught, so the tap on the button went to the inner menu first.
    EXPECT_EQ(dialog->caught, 1);
    EXPECT_EQ(dialog->ended, 1);
}

TEST_F(MenuTest, IgnoredTouchesFallThrough) {
    auto* below = new CatchAllLayer();
    below->init();
    below->setTouchEnabled(true);
    scene()->addChild(below);
    below->release();

    tap({400, 400});  // on no item
    a_->setEnabled(false);
    tap({100, 100});  // on a disabled item
    // Enabled again so that the later taps on this item are refused because of the menu's state
    // alone.
    a_->setEnabled(true);
    b_->setVisible(false);
    tap({100, 300});  // on a hidden item
    menu_->setEnabled(false);
    tap({100, 100});  // on a disabled menu
    menu_->setEnabled(true);
    menu_->setVisible(false);
    tap({100, 100});  // on a hidden menu
    EXPECT_EQ(below->caught, 5);
    EXPECT_TRUE(log_.empty());

    // A taken touch is swallowed.
    menu_->setVisible(true);
    // The same point as before, now with everything enabled and visible: the menu takes it and the
    // count below stays at 5.
    tap({100, 100});
    EXPECT_EQ(below->caught, 5);
}

TEST_F(MenuTest, ItemDisabledWhilePressedDoesNotFire) {
    touches()->touchesBegan(1, {100, 100});
    a_->setEnabled(false);  // as a sliding button is disabled mid-press
    touches()->touchesEnded(1, {100, 100});
    // The release still unselects and calls activate, but a disabled item does not run its
    // callback.
    EXPECT_EQ(log_, (Log{"a selected", "a unselected", "a activate"}));
}

TEST_F(MenuTest, ItemsClearedWhilePressedAreLeftAlone) {
    touches()->touchesBegan(1, {100, 100});
    menu_->removeAllChildrenWithCleanup(true);
    AutoreleasePool::current().clear();  // nothing else holds the items now
    // The touch ends after its item is gone. The log must show one unselect and no activation, and
    // the menu must not reach into the freed item.
    touches()->touchesEnded(1, {100, 100});
    EXPECT_EQ(log_, (Log{"a selected", "a unselected"}));
}

TEST_F(MenuTest, PriorityDecidesAgainstOtherHandlers) {
    auto* front = new CatchAllLayer();
    front->init();
    front->setTouchEnabled(true);
    front->setSwallowsTouches(true);
    front->setTouchPriority(-129);  // a dialog in front of the menus
    scene()->addChild(front);
    front->release();
    tap({100, 100});
    EXPECT_EQ(front->caught, 1);
    EXPECT_TRUE(log_.empty());

    // At 0 the layer comes after the menu, which takes the tap and swallows it, so the layer's
    // count stays at 1.
    front->setTouchPriority(0);
    tap({100, 100});
    EXPECT_EQ(front->caught, 1);
    EXPECT_EQ(menu_->getHandlerPriority(), Menu::kMenuHandlerPriority);

    // At 10 the menu comes after the layer at 0, which claims and swallows the tap.
    menu_->setHandlerPriority(10);
    tap({100, 100});
    EXPECT_EQ(front->caught, 2);
}

TEST_F(MenuTest, HitTestFollowsTheItemsTransform) {
    a_->setRotation(90);  // now 50 wide, 100 tall about (100, 100)
    a_->setScale(0.5f);   // and 25 wide, 50 tall
    // The area is now x 87.5..112.5, y 75..125, so only this tap hits. Without the rotation this
    // one would miss and (120, 100) would hit; without the scale (100, 130) would hit too.
    tap({100, 120});
    tap({100, 130});
    tap({120, 100});
    EXPECT_EQ(log_, (Log{"a selected", "a unselected", "a activate", "a callback"}));
}

// Small pictures with a finger-sized area: a touch on a picture goes to it
// even inside a neighbour's grown area; one that misses every picture goes to
// the nearest item whose grown area holds it; an area grows the way it is told
// and is measured on screen, after the item's scale.
TEST_F(MenuTest, MinimumTouchSizeTakesNearMissesOnly) {
    auto pressed = [this](Point at) {
        log_.clear();
        tap(at);
        for (const std::string& line : log_)
            if (line.size() > 9 && line.compare(line.size() - 9, 9, " callback") == 0)
                return line.substr(0, line.size() - 9);
        return std::string("nothing");
    };
    // a's picture covers (50..150, 75..125), b's (50..150, 275..325).
    a_->setMinimumTouchSize({100, 400});  // (50..150, -100..300)
    b_->setMinimumTouchSize({100, 400});  // (50..150, 100..500)
    const std::pair<Point, const char*> even[] = {
        {{100, 290}, "b"},        // b's picture, inside a's area too
        {{100, 180}, "a"},        // both areas, nearer a
        {{100, 220}, "b"},        // both areas, nearer b
        {{100, -90}, "a"},        // a's area alone
        {{160, 100}, "nothing"},  // beside the areas
    };
    for (const auto& [at, who] : even) EXPECT_EQ(pressed(at), who) << at.x << "," << at.y;
    b_->setEnabled(false);
    EXPECT_EQ(pressed({100, 450}), "nothing") << "a disabled item's area takes nothing";
    b_->setEnabled(true);

    b_->setMinimumTouchSize({0, 0});                // none again
    a_->setMinimumTouchSize({300, 50}, {0, 0.5f});  // grows to the right only: (50..350)
    EXPECT_EQ(pressed({340, 100}), "a");
    EXPECT_EQ(pressed({40, 100}), "nothing");

    a_->setScale(0.5f);                 // a's picture is (75..125, 87.5..112.5) on screen
    a_->setMinimumTouchSize({88, 88});  // (56..144, 56..144)
    EXPECT_EQ(pressed({140, 140}), "a");
    EXPECT_EQ(pressed({148, 100}), "nothing");
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
    Menu* menu = menu_;
    // Removing the menu here drops the scene's reference while the menu is still handling the
    // release, so the dispatch must keep the menu and item alive until it returns.
    a_->setCallback([menu](Ref*) { menu->removeFromParent(); });
    AutoreleasePool::current().clear();  // the scene now holds the only references
    tap({100, 100});
    AutoreleasePool::current().clear();
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    // Leaving the scene must also unregister the menu. From here on the fixture's pointers to the
    // menu and its items may dangle.
    EXPECT_EQ(touches()->delegateCount(), 0u);
}

TEST_F(MenuTest, CallbackGetsTheItem) {
    Ref* seen = nullptr;
    b_->setCallback([&](Ref* sender) { seen = sender; });
    tap({100, 300});
    // The sender is the pressed item itself, not the menu that handled the touch.
    EXPECT_EQ(seen, b_);
}

TEST_F(MenuTest, MenuLeavingMidPressUnselects) {
    // Keeps the menu and its items alive after removal, so the test sees how leaving ends the
    // press rather than how objects die.
    RefPtr<Menu> keep(menu_);
    touches()->touchesBegan(1, {100, 100});
    menu_->removeFromParent();
    touches()->touchesEnded(1, {100, 100});
    EXPECT_EQ(log_, (Log{"a selected", "a unselected"}));
}

TEST_F(MenuTest, AlignsItemsWithPadding) {
    b_->setScale(2);  // 200 x 100 on screen
    menu_->alignItemsVerticallyWithPadding(10);
    // Total height 50 + 10 + 100, centred on the menu's origin.
    EXPECT_EQ(a_->getPosition(), (Point{0, 55}));
    // From the top edge at 80, the first item takes 50 and the gap 10; half of the scaled 100 more
    // gives -30.
    EXPECT_EQ(b_->getPosition(), (Point{0, -30}));
    menu_->alignItemsHorizontallyWithPadding(10);
    // The width is 100 + 10 + 200 = 310, so the row starts at -155: the centres fall at -155 + 50
    // = -105 and -45 + 100 = 55.
    EXPECT_EQ(a_->getPosition(), (Point{-105, 0}));
    EXPECT_EQ(b_->getPosition(), (Point{55, 0}));
}

// Items off any tree; locals go before the Director does.
class MenuItemTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Pooled objects are destroyed first, while the Director still exists for them to use.
        AutoreleasePool::current().clear();
        Director::destroyInstance();
    }
};

TEST_F(MenuItemTest, ShowsTheImageForItsState) {
    // The table covers the fallbacks as well: a missing selected or disabled image shows the
    // normal one, and when an item is both disabled and selected, the disabled image wins.
    struct Case {
        bool withSelected, withDisabled, enabled, selected;
        int shown;  // 0 normal, 1 selected, 2 disabled
    };
    const Case cases[] = {
        {true, true, true, false, 0}, {true, true, true, true, 1},    {true, true, false, false, 2},
        {false, true, true, true, 0}, {true, false, false, false, 0}, {true, true, false, true, 2},
    };
    for (const auto& c : cases) {
        Node* images[3] = {Node::create(), c.withSelected ? Node::create() : nullptr,
                           c.withDisabled ? Node::create() : nullptr};
        RefPtr<MenuItemSprite> item(MenuItemSprite::create(images[0], images[1], images[2]));
        item->setEnabled(c.enabled);
        if (c.selected) item->selected();
        for (int i = 0; i < 3; ++i) {
            if (images[i]) {
                // Checked for each image present, so exactly one may be visible.
                EXPECT_EQ(images[i]->isVisible(), i == c.shown) << "image " << i;
            }
        }
    }
}

TEST_F(MenuItemTest, ReplacingTheNormalImageSwapsChildAndSize) {
    Node* first = Node::create();
    first->setContentSize({10, 10});
    RefPtr<MenuItemSprite> item(MenuItemSprite::create(first));
    Node* second = Node::create();
    second->setContentSize({30, 20});
    item->setNormalImage(second);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(second->getParent(), item.get());
    EXPECT_EQ(item->getNormalImage(), second);
    // The item's size follows its image, and the touch area with it.
    EXPECT_EQ(item->getContentSize(), (Size{30, 20}));
    // The item's tint reaches the image as drawn.
    item->setColor({200, 200, 200});
    EXPECT_EQ(second->getDisplayedColor(), (Color3B{200, 200, 200}));
}

class MenuItemLabelTest : public testing::SceneFixture {};

TEST_F(MenuItemLabelTest, DisabledColourAndPressZoom) {
    Node* label = Node::create();
    label->setContentSize({40, 10});
    // The label's own colour, which enabling the item again must bring back.
    label->setColor({10, 20, 30});
    MenuItemLabel* item = MenuItemLabel::create(label);
    scene()->addChild(item);
    item->setEnabled(false);
    EXPECT_EQ(label->getColor(), item->getDisabledColor());
    item->setEnabled(true);
    EXPECT_EQ(label->getColor(), (Color3B{10, 20, 30}));

    Scheduler* scheduler = Director::getInstance()->getScheduler();
    item->selected();
    // Stops the zoom partway, so the next press finds the label at a scale between 1 and 1.2.
    scheduler->update(0.05f);
    item->selected();  // pressed again mid-zoom: still zooms from the resting scale
    scheduler->update(0.2f);
    // Had the second press taken the partial scale as its base, the item would end up larger than
    // 1.2.
    EXPECT_FLOAT_EQ(item->getScale(), 1.2f);
    item->unselected();
    scheduler->update(0.2f);
    EXPECT_FLOAT_EQ(item->getScale(), 1.0f);
    item->selected();
    scheduler->update(0.05f);
    // No update follows, so the scale must be reset by the call itself and not by a running zoom.
    item->activate();  // fires at the resting scale
    EXPECT_FLOAT_EQ(item->getScale(), 1.0f);
}

TEST_F(MenuItemTest, ActivationStepsThroughSubItems) {
    std::vector<size_t> seen;
    MenuItem* on = MenuItem::create();
    MenuItem* off = MenuItem::create();
    RefPtr<MenuItemToggle> toggle(MenuItemToggle::create({on, off}, [&](Ref* sender) {
        seen.push_back(static_cast<MenuItemToggle*>(sender)->getSelectedIndex());
    }));
    EXPECT_EQ(toggle->getSelectedItem(), on);
    toggle->activate();
    toggle->activate();
    // The index moves on before the callback runs, so the first call sees 1; with two items the
    // next step wraps to 0.
    EXPECT_EQ(seen, (std::vector<size_t>{1, 0}));
    EXPECT_EQ(on->getParent(), toggle.get());
    // Only the item being shown is a child of the toggle; the other has no parent until its turn.
    EXPECT_EQ(off->getParent(), nullptr);
}

}  // namespace
}  // namespace stage
