/*
 * Drives a tool shelf through simulated touches and a stepped clock, then checks its pages, icons,
 * panels, camera tool and touch handling. Each test builds a shelf in a scene, lets the opening
 * glide finish or deliberately interrupts it, and turns pages until the wanted icon is on screen.
 * Taps are aimed at an icon's home position, so they also hit an icon that is already raised. Most
 * checks depend on time: a value is read just before and just after a movement should end, so the
 * advance calls belong to the expectations. The second half adds a layer beneath the shelf and a
 * model, to see which touches pass through and what cancelling a tool stops.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenTestFixture.h"
#include "engine/action/Actions.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TableView.h"
#include "game/model/ModelSprite.h"
#include "game/tools/PageSprite.h"
#include "game/tools/ToolDetailsView.h"
#include "game/tools/ToolIconSprite.h"
#include "game/tools/ToolVariantCounts.h"
#include "game/tools/ToolsScrollView.h"
#include "game/ui/MainMenu.h"
#include "game/ui/SpringMenuItem.h"

namespace {

using Pages = std::vector<std::vector<int>>;

class ToolShelfTest : public ScreenTest {
protected:
    // The variant counts are reached through a static call and so outlive a single test. Resetting
    // them here keeps one test's counts from changing what the next one sees.
    void SetUp() override {
        ScreenTest::SetUp();
        ToolVariantCounts::reset();
    }
    // A shelf on the play view's layer, past its intro unless asked otherwise.
    ToolsScrollView* make(ToolsScrollMode mode, bool waitForIntro = true) {
        // Setup comes before the shelf joins the scene. The z-order of 66 puts it below the main
        // menu, which the tests here add at 70. The glide back to page one takes about a second,
        // so 1.05 s leaves the strip at rest; tests that look at the glide itself pass false.
        ToolsScrollView* shelf = ToolsScrollView::create();
        EXPECT_NE(shelf, nullptr);
        shelf->setupWithMode(mode);
        scene()->addChild(shelf, 66);
        if (waitForIntro) advance(1.05);
        return shelf;
    }
    // A missing icon is reported as a failure but still returns null, and the helpers below use
    // the result without checking it.
    static ToolIconSprite* icon(ToolsScrollView* shelf, ToolsType type) {
        for (ToolIconSprite* i : shelf->icons())
            if (i->getToolType() == type) return i;
        ADD_FAILURE() << "no icon for tool " << type;
        return nullptr;
    }
    static float stripWidth(ToolsScrollView* shelf) {
        return shelf->getBackground()->getContentSize().width;
    }
    // Where an icon's home is on screen with the shelf on its page.
    static stage::Point onScreen(ToolsScrollView* shelf, ToolIconSprite* i) {
        // Home positions are in the page container's space, so the conversion includes the current
        // scroll. The result is a point that can be tapped only while the icon's page is the one
        // showing.
        return shelf->getPageContainer()->convertToWorldSpace(i->getHomePos());
    }
    // Swipes the strip one page on (dx < 0) or back, away from the icons.
    void swipe(float dx) {
        // The drag is centred on x 384 at a height of 12, below the icons, so it cannot choose a
        // tool. With dx = -200 it runs from 484 to 284. The wait afterwards lets the page settle,
        // because a tap aimed during the slide would miss.
        drag({384 - dx * 0.5f, 12}, {384 + dx * 0.5f, 12}, 0.1, 4);
        advance(0.2);
    }
    void showPageOf(ToolsScrollView* shelf, ToolsType type) {
        const float w = stripWidth(shelf);
        // Pages count from 1 while positions start at 0: a home x of 2.5 strip widths gives 2 + 1
        // = page 3. The loop only turns forwards, so a shelf already beyond the page stays where
        // it is.
        const int page = static_cast<int>(icon(shelf, type)->getHomePos().x / w) + 1;
        while (shelf->getCurPage() < page) swipe(-200);
    }
    void tapIcon(ToolsScrollView* shelf, ToolsType type) {
        tap(onScreen(shelf, icon(shelf, type)));
    }
    static ToolsType typeOf(ToolIconSprite* i) { return i->getToolType(); }
};

// Walks the expected pages and the shelf's flat icon list side by side, so a missing, extra or
// misplaced icon shows up at its exact place in the order.
TEST_F(ToolShelfTest, EachModeHasItsPagesWithTheirIconsInOrder) {
    // Each inner list is one page and holds the numeric tool types from left to right. The colour
    // page really starts with 15, so the order is not simply ascending.
    const Pages skin = {{1}}, cut = {{2, 3}}, stylersA = {{4, 5, 6}}, stylersB = {{7, 8, 9}},
                stylersC = {{10, 11, 12}}, colour = {{15, 13, 14}}, eyes = {{16, 17, 18}},
                face = {{19, 20, 21}}, ornaments = {{22, 23, 24}}, dress = {{25, 26, 27}};
    auto join = [](std::initializer_list<Pages> groups) {
        Pages all;
        for (const Pages& g : groups) all.insert(all.end(), g.begin(), g.end());
        return all;
    };
    struct Case {
        ToolsScrollMode mode;
        Pages pages;
    };
    const Case cases[] = {
        {ToolsScrollModeFree,
         join({skin, cut, stylersA, stylersB, stylersC, colour, eyes, face, ornaments, dress})},
        {ToolsScrollModeEarly, join({cut, stylersA, colour, ornaments, dress})},
        {ToolsScrollModeMiddle,
         join({cut, stylersA, stylersB, colour, eyes, face, ornaments, dress})},
        {ToolsScrollModeLate,
         join({cut, stylersA, stylersB, stylersC, colour, eyes, face, ornaments, dress})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        // Home positions do not depend on the scroll offset, so there is no need to wait for the
        // glide here.
        ToolsScrollView* shelf = make(c.mode, false);
        const int pages = static_cast<int>(c.pages.size());
        EXPECT_EQ(shelf->getPageCount(), pages);
        std::vector<ToolIconSprite*> icons = shelf->icons();
        size_t next = 0;
        const float w = stripWidth(shelf);
        for (int p = 0; p < pages; ++p) {
            for (int type : c.pages[p]) {
                // This must stop the test rather than just record a failure, since the next line
                // indexes the list.
                ASSERT_LT(next, icons.size());
                ToolIconSprite* i = icons[next++];
                EXPECT_EQ(typeOf(i), type);
                // With p counted from 0, page p covers w * p to w * (p + 1). The second page, for
                // example, holds icons between one and two strip widths.
                EXPECT_GT(i->getHomePos().x, w * p) << "tool " << type << " left of page " << p + 1;
                EXPECT_LT(i->getHomePos().x, w * (p + 1)) << "tool " << type;
                EXPECT_EQ(i->getPosition(), i->getHomePos());
            }
        }
        // Catches icons left over after the last expected page, which the loop above would not
        // notice.
        EXPECT_EQ(next, icons.size());
        // The dots: one per page, a row centred on the strip.
        std::vector<PageSprite*> dots;
        // The strip's background has other children besides the dots, so the dots are picked out
        // by type.
        for (stage::Node* n : shelf->getBackground()->getChildren())
            if (auto* d = dynamic_cast<PageSprite*>(n)) dots.push_back(d);
        ASSERT_EQ(static_cast<int>(dots.size()), pages);
        // The midpoint of the first and last dots is the row's centre, whatever the spacing. Only
        // an odd count has a dot exactly there: with 5 pages it is index 2, while 8 or 10 pages
        // have a gap in the middle.
        const float mid = (dots.front()->getPositionX() + dots.back()->getPositionX()) * 0.5f;
        EXPECT_NEAR(mid, w * 0.5f, 0.01);
        if (pages % 2 == 1) {
            EXPECT_NEAR(dots[pages / 2]->getPositionX(), w * 0.5f, 0.01);
        }
        // Takes the shelf out so that the next mode's shelf does not share the scene with it.
        shelf->removeFromParent();
    }
}

TEST_F(ToolShelfTest, SetupIgnoresModeZeroItsOwnModeAndModesThatDoNotExist) {
    ToolsScrollView* shelf = make(ToolsScrollModeEarly);
    // The list holds pointers, so comparing it later shows that the same icons are still in place
    // and were not rebuilt as equal ones.
    const std::vector<ToolIconSprite*> before = shelf->icons();
    shelf->setupWithMode(ToolsScrollModeNone);
    shelf->setupWithMode(ToolsScrollModeEarly);
    shelf->setupWithMode(static_cast<ToolsScrollMode>(9));
    EXPECT_EQ(shelf->icons(), before);
    EXPECT_TRUE(logged("there is no shelf mode 9"));
    // A valid, different mode does rebuild the shelf: from 5 pages to 10, with the skin tool first
    // instead of the scissors.
    shelf->setupWithMode(ToolsScrollModeFree);
    EXPECT_EQ(shelf->getPageCount(), 10);
    EXPECT_EQ(typeOf(shelf->icons().front()), ToolsTypeSkin);
}

TEST_F(ToolShelfTest, TheShelfRollsBackFromItsLastPageAndIgnoresTapsMeanwhile) {
    ToolsScrollView* shelf = make(ToolsScrollModeFree, false);
    stage::ScrollView* view = shelf->getScrollView();
    const float w = stripWidth(shelf);
    advance(1.0 / 60);
    // With 10 pages the last one sits at an offset of -9 widths. One frame of the glide has
    // already passed, hence the loose tolerance of a fifth of a page.
    EXPECT_NEAR(view->getContentOffset().x, -w * 9, w * 0.2);
    // Where the skin tool will stand: the last page's necklace is there now.
    tap(shelf->getBackground()->convertToWorldSpace(icon(shelf, ToolsTypeSkin)->getHomePos()));
    advance(0.5);
    // Halfway through, the strip must have left the last page without having reached the first.
    // This proves that it glides rather than jumps.
    EXPECT_GT(view->getContentOffset().x, -w * 9);
    EXPECT_LT(view->getContentOffset().x, -w * 0.5f);
    advance(0.5);
    EXPECT_NEAR(view->getContentOffset().x, 0, 0.01);
    // The early tap must leave no trace once the glide is over: no panel and no raised icon.
    EXPECT_EQ(shelf->getDetailView(), nullptr);
    for (ToolIconSprite* i : shelf->icons()) EXPECT_FALSE(i->isSelected()) << typeOf(i);
    // The same spot works now, which shows that the earlier tap was refused because of the glide
    // and not because it missed.
    tapIcon(shelf, ToolsTypeSkin);
    EXPECT_NE(shelf->getDetailView(), nullptr);
}

TEST_F(ToolShelfTest, ASwipeOfAHundredUnitsTurnsOnePageAndNeverPastTheEnds) {
    ToolsScrollView* shelf = make(ToolsScrollModeEarly);
    const float w = stripWidth(shelf);
    struct Step {
        float dx;
        int page;
    };
    // Runs on a single shelf, so each row starts from the page the last one left. -99 falls short,
    // -100 turns to page 2, and -400 still turns only one page, to 3. 60 is too short to go back,
    // the second 150 ends on page 1 and the third has nowhere to go. The last -150 is likewise
    // held at page 5, the end of this mode.
    const Step steps[] = {{-99, 1}, {-100, 2}, {-400, 3}, {60, 3},   {150, 2},  {150, 1},
                          {150, 1}, {-150, 2}, {-150, 3}, {-150, 4}, {-150, 5}, {-150, 5}};
    for (const Step& s : steps) {
        swipe(s.dx);
        EXPECT_EQ(shelf->getCurPage(), s.page) << "after " << s.dx;
        // Page 1 is offset 0, so page 3 must rest at -2 widths.
        EXPECT_NEAR(shelf->getScrollView()->getContentOffset().x, -w * (s.page - 1), 0.01);
    }
    // Counting the selected dots catches one left lit on a page passed earlier, which a check of
    // the fifth dot alone would miss.
    int selected = 0;
    for (stage::Node* n : shelf->getBackground()->getChildren())
        if (auto* d = dynamic_cast<PageSprite*>(n); d && d->isSelected()) {
            ++selected;
            EXPECT_EQ(d->getPageNo(), 5);
        }
    EXPECT_EQ(selected, 1);
}

// A free-play shelf has 54 icon pictures; only the pages that can show hold
// theirs: every page for the opening glide, the page and its neighbours while
// a finger is on the strip, and a little after it stops the page showing.
TEST_F(ToolShelfTest, OnlyThePagesThatCanShowHoldTheirIconPictures) {
    auto* cache = stage::TextureCache::getInstance();
    // Pictures cached by an earlier test would be counted as held by this shelf, so the cache
    // starts empty.
    cache->removeAllTextures();
    ToolsScrollView* shelf = make(ToolsScrollModeFree, false);
    // The pages holding, and how many icon pictures the cache holds.
    auto holding = [&] {
        std::vector<int> pages;
        // Icons come in page order, so a page is added only when it differs from the last one
        // added, and each page appears once. Along the way the icon's own flag, its texture and
        // the cache must agree; a texture kept by something else would show as a mismatch.
        for (ToolIconSprite* i : shelf->icons()) {
            const bool cached =
                cache->textureForKey("tsv_toolIcon_" + std::to_string(i->getToolType()) + ".png");
            EXPECT_EQ(i->isHoldingPictures(), cached) << "tool " << typeOf(i);
            EXPECT_EQ(i->getTexture() != nullptr, i->isHoldingPictures()) << "tool " << typeOf(i);
            if (i->isHoldingPictures() && (pages.empty() || pages.back() != i->getShelfPage()))
                pages.push_back(i->getShelfPage());
        }
        return pages;
    };
    auto iconPictures = [&] {
        int n = 0;
        // Covers 27 tools with a plain picture and a shadow each, 54 in all. Each comparison adds
        // 0 or 1 to the total.
        for (int t = 1; t <= 27; ++t)
            for (const char* suffix : {"", "s"})
                n += cache->textureForKey("tsv_toolIcon_" + std::to_string(t) + suffix + ".png") !=
                     nullptr;
        return n;
    };
    EXPECT_EQ(holding(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(iconPictures(), 54);
    // The wait covers the glide and then the delay before pictures are let go. Without the second
    // part the other pages would still be holding.
    advance(1.05 + ToolsScrollView::kLetGoSeconds);
    EXPECT_EQ(holding(), (std::vector<int>{1}));
    EXPECT_EQ(iconPictures(), 2) << "the skin tool and its shadow";

    // A finger resting on the strip is enough to bring in the neighbour, before any movement. Page
    // 1 has a neighbour on one side only.
    touchDown({384, 12});
    advance(0.1);
    EXPECT_EQ(holding(), (std::vector<int>{1, 2}));
    // Moves exactly 100 units, the smallest distance that turns a page.
    touchMove({284, 12});
    touchUp({284, 12});
    EXPECT_EQ(shelf->getCurPage(), 2);
    advance(ToolsScrollView::kPageSeconds);
    EXPECT_EQ(holding(), (std::vector<int>{1, 2})) << "the first page slides out";
    // The delay runs from the end of the slide, so page 1 goes only now.
    advance(ToolsScrollView::kLetGoSeconds);
    EXPECT_EQ(holding(), (std::vector<int>{2}));
    EXPECT_EQ(iconPictures(), 4) << "the scissors, the bottle and their shadows";
    touchDown({384, 12});
    advance(0.5);
    EXPECT_EQ(holding(), (std::vector<int>{1, 2, 3})) << "a finger may move the strip either way";
    touchUp({384, 12});
    advance(ToolsScrollView::kLetGoSeconds + 0.05);
    EXPECT_EQ(holding(), (std::vector<int>{2}));

    // An icon taken back draws as it did.
    ToolIconSprite* skin = icon(shelf, ToolsTypeSkin);
    // Read while the skin tool's page holds no pictures, so the later comparison also shows that
    // an icon keeps its size without a texture.
    const stage::Size size = skin->getContentSize();
    swipe(200);
    // Page 2 has only just slid out and is not let go yet. Page 3, taken in as a neighbour while
    // the finger was down, is already gone.
    EXPECT_EQ(holding(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(shows(skin, "tsv_toolIcon_1.png"));
    EXPECT_EQ(skin->getContentSize(), size);
}

// Choosing and dragging are separate states: the tap only raises the tool, and isDragging turns
// true with the touch on the model. After the drop the tool stays chosen, so the next touch can
// use it without another tap.
TEST_F(ToolShelfTest, ATapRaisesAHandToolAndTheNextTouchOnTheModelPicksItUp) {
    ToolsScrollView* shelf = make(ToolsScrollModeFree);
    showPageOf(shelf, ToolsTypeScissors);
    ToolIconSprite* scissors = icon(shelf, ToolsTypeScissors);
    tapIcon(shelf, ToolsTypeScissors);
    advance(0.3);
    EXPECT_TRUE(scissors->isSelected());
    EXPECT_NEAR(scissors->getPositionY(), scissors->getHomePos().y + 30, 0.01);
    EXPECT_EQ(shelf->getCurIcon(), scissors);
    EXPECT_FALSE(shelf->isDragging());

    touchDown({384, 700});  // on the princess, far above the strip
    EXPECT_TRUE(shelf->isDragging());
    // The strip must be out of the way within 0.15 s of the pick-up, and back up once the tool has
    // returned.
    advance(0.15);
    EXPECT_NEAR(shelf->getBackground()->getPosition().y, shelf->downPosition().y, 0.01);
    touchMove({380, 650});
    touchUp({380, 650});
    advance(0.55);
    EXPECT_FALSE(shelf->isDragging());
    EXPECT_EQ(shelf->getCurIcon(), scissors);  // still raised for the next use
    EXPECT_TRUE(scissors->isSelected());
    EXPECT_NEAR(shelf->getBackground()->getPosition().y, shelf->upPosition().y, 0.01);
    // A touch that begins while the tool is dragged is declined by the shelf.
    touchDown({384, 700}, 1);
    // Finger 1 holds the tool while finger 2 lands on the strip. The page must stay at 2, and both
    // fingers are lifted so that no touch is left open.
    touchDown({300, 30}, 2);
    EXPECT_EQ(shelf->getCurPage(), 2);
    touchUp({300, 30}, 2);
    touchUp({384, 700}, 1);
}

TEST_F(ToolShelfTest, FlickUpChoosesInTheSameTouchWhileSideMovesOnlyScroll) {
    struct Case {
        ToolsType type;
        stage::Point move;
        bool dragging;  // a hand tool picked up at once
        bool panel;     // a list tool's panel opened
    };
    // Upward moves of 30 to 40 units choose the tool during the touch. A hand tool then starts
    // dragging, while a list tool opens its panel instead.
    const Case cases[] = {
        {ToolsTypeScissors, {0, 40}, true, false},
        {ToolsTypeClamp2, {5, 30}, true, false},
        {ToolsTypePen, {-3, 35}, false, true},
        {ToolsTypeScissors, {50, 5}, false, false},    // sideways: the page follows, no choice
        {ToolsTypeScissors, {20, -40}, false, false},  // downwards: no flick, no tap
        {ToolsTypeScissors, {0, 3}, false, false},     // too short for a flick: a tap on release
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "tool " << c.type << " moved (" << c.move.x << ", " << c.move.y << ")");
        // A new shelf for each case, since a choice or a page turn would carry over into the next.
        ToolsScrollView* shelf = make(ToolsScrollModeFree);
        showPageOf(shelf, c.type);
        ToolIconSprite* i = icon(shelf, c.type);
        const stage::Point at = onScreen(shelf, i);
        touchDown(at);
        // Sends the move in quarters over four frames, as a real finger would: {0, 40} arrives as
        // 10, 20, 30 and 40 units up.
        for (int step = 1; step <= 4; ++step) {
            advance(1.0 / 60);
            touchMove(at + stage::Point{c.move.x * step / 4, c.move.y * step / 4});
        }
        // Checked before the release, because a flick must take effect within the same touch.
        EXPECT_EQ(shelf->isDragging(), c.dragging);
        EXPECT_EQ(shelf->getDetailView() != nullptr, c.panel);
        touchUp(at + c.move);
        advance(0.6);
        EXPECT_FALSE(shelf->isDragging());
        // Only the {0, 3} row has a y of exactly 3. It raises the icon through an ordinary tap, so
        // the icon is selected although nothing was dragged or opened.
        const bool tapped = c.move.y == 3;
        EXPECT_EQ(i->isSelected(), c.dragging || c.panel || tapped);
        shelf->removeFromParent();
    }
}

TEST_F(ToolShelfTest, AListToolOpensItsPanelAndASecondTapClosesIt) {
    ToolsScrollView* shelf = make(ToolsScrollModeFree);
    showPageOf(shelf, ToolsTypePen);
    ToolIconSprite* pen = icon(shelf, ToolsTypePen);
    tapIcon(shelf, ToolsTypePen);
    // The shelf removes a closed panel, so this reference keeps it alive for the parent check
    // after it has slid out.
    stage::RefPtr<ToolDetailsView> panel(shelf->getDetailView());
    ASSERT_NE(panel.get(), nullptr);
    EXPECT_EQ(panel->getToolType(), ToolsTypePen);
    EXPECT_EQ(panel->getParent(), shelf);
    EXPECT_EQ(panel->getDelegate(), shelf);  // the shelf listens
    advance(0.27);
    EXPECT_NEAR(panel->getBackground()->getPositionX(), panel->shownPosition().x, 0.01);
    EXPECT_TRUE(pen->isSelected());

    tapIcon(shelf, ToolsTypePen);
    // The shelf forgets the panel at once, while the view itself leaves the tree only after its
    // slide of up to 0.3 s.
    EXPECT_EQ(shelf->getDetailView(), nullptr);
    EXPECT_FALSE(pen->isSelected());
    advance(0.3);
    EXPECT_EQ(panel->getParent(), nullptr);

    // Another list tool while a panel is open: the new one waits for the old one.
    tapIcon(shelf, ToolsTypePen);
    advance(0.3);
    tapIcon(shelf, ToolsTypeSpray);
    ToolDetailsView* spray = shelf->getDetailView();
    ASSERT_NE(spray, nullptr);
    EXPECT_EQ(spray->getToolType(), ToolsTypeSpray);
    EXPECT_FALSE(pen->isSelected());
    EXPECT_TRUE(icon(shelf, ToolsTypeSpray)->isSelected());
    // After 0.5 s the new panel is still at its hidden position, waiting for the old one; by 0.78
    // s it must be fully in. The icons, in contrast, swapped immediately.
    advance(0.5);
    EXPECT_NEAR(spray->getBackground()->getPositionX(), spray->hiddenPosition().x, 0.01);
    advance(0.28);
    EXPECT_NEAR(spray->getBackground()->getPositionX(), spray->shownPosition().x, 0.01);

    // A spray colour arms the dye pen; turning the page drops every choice.
    advance(0.6);
    stage::TableViewCell* entry = spray->getTableView()->cellAtIndex(3);
    ASSERT_NE(entry, nullptr);
    tap(entry->convertToWorldSpace({48, 53}));
    EXPECT_TRUE(shelf->isPenMode());
    swipe(-200);
    EXPECT_FALSE(shelf->isPenMode());
    EXPECT_EQ(shelf->getDetailView(), nullptr);
    for (ToolIconSprite* i : shelf->icons()) EXPECT_FALSE(i->isSelected()) << typeOf(i);
}

TEST_F(ToolShelfTest, TheCameraToolFiresOnceUntilTheShareMenuHasClosed) {
    ToolsScrollView* shelf = make(ToolsScrollModeFree);
    MainMenu* menu = MainMenu::createWithShowCamera(true);
    scene()->addChild(menu, 70);
    auto flashes = [menu] {
        size_t n = 0;
        // The flash is recognised by its z-order of 8 among the menu's children, so another child
        // at that depth would be counted as well.
        for (stage::Node* c : menu->getChildren()) n += c->getZOrder() == 8;
        return n;
    };
    showPageOf(shelf, ToolsTypeCamera);
    tapIcon(shelf, ToolsTypeCamera);
    EXPECT_EQ(flashes(), 0u);  // no menu given yet: nothing happens
    EXPECT_TRUE(icon(shelf, ToolsTypeCamera)->isSelected());
    shelf->setRef(menu, nullptr);
    // This time the tool fires, drops its selection and marks the camera as not ready. Until
    // someone calls setCameraReady(true), further taps do nothing.
    tapIcon(shelf, ToolsTypeCamera);
    EXPECT_EQ(flashes(), 1u);
    EXPECT_FALSE(shelf->isCameraReady());
    EXPECT_FALSE(icon(shelf, ToolsTypeCamera)->isSelected());
    // Gives the first flash time to disappear, so that the zero counts below refer to the new
    // taps.
    advance(0.6);
    for (int i = 0; i < 2; ++i) {
        tapIcon(shelf, ToolsTypeCamera);
        EXPECT_EQ(flashes(), 0u);
    }
    shelf->setCameraReady(true);
    tapIcon(shelf, ToolsTypeCamera);
    EXPECT_EQ(flashes(), 1u);
}

TEST_F(ToolShelfTest, TheGoButtonSlidesTheStripDownAndUpAndLeavesThePanelAlone) {
    ToolsScrollView* shelf = make(ToolsScrollModeFree);
    tapIcon(shelf, ToolsTypeSkin);
    advance(0.3);
    ToolDetailsView* panel = shelf->getDetailView();
    ASSERT_NE(panel, nullptr);
    SpringMenuItem* go = shelf->getGoButton();
    advance(0.45);
    tap(worldCentre(go));
    advance(0.1);
    EXPECT_NEAR(shelf->getBackground()->getPositionY(), shelf->downPosition().y, 0.01);
    // The top edge of the strip at 0 means that all of it is below the screen, not merely lowered.
    EXPECT_NEAR(shelf->getBackground()->getBoundingBox().getMaxY(), 0, 0.01);
    EXPECT_TRUE(shows(static_cast<stage::Sprite*>(go->getNormalImage()), "tsv_goUp.png"));
    EXPECT_FALSE(shelf->getScrollView()->isVisible());
    // Compares the pointer as well as the position: the panel must be the same one, not closed and
    // opened again.
    EXPECT_EQ(shelf->getDetailView(), panel);
    EXPECT_NEAR(panel->getBackground()->getPositionX(), panel->shownPosition().x, 0.01);
    advance(0.45);
    tap(worldCentre(go));
    advance(0.1);
    EXPECT_NEAR(shelf->getBackground()->getPositionY(), shelf->upPosition().y, 0.01);
    EXPECT_TRUE(shows(static_cast<stage::Sprite*>(go->getNormalImage()), "tsv_goDown.png"));
    EXPECT_TRUE(shelf->getScrollView()->isVisible());

    // setUIShow takes the panel and the button along.
    shelf->setUIShow(false);
    advance(0.3);
    EXPECT_NEAR(panel->getBackground()->getPositionX(), panel->hiddenPosition().x, 0.01);
    EXPECT_FALSE(go->isVisible());
    shelf->setUIShow(true);
    advance(0.3);
    EXPECT_NEAR(panel->getBackground()->getPositionX(), panel->shownPosition().x, 0.01);
    EXPECT_TRUE(go->isVisible());
}

TEST_F(ToolShelfTest, EveryTouchReleasesUnusedTexturesAndClosesTheMenu) {
    ToolsScrollView* shelf = make(ToolsScrollModeFree);
    MainMenu* menu = MainMenu::createWithShowCamera(true);
    scene()->addChild(menu, 70);
    shelf->setRef(menu, nullptr);
    auto* cache = stage::TextureCache::getInstance();
    const stage::Point touches[] = {{384, 700}, {384, 100}};  // declined, then on the strip
    for (stage::Point p : touches) {
        menu->changeMenuStatus(true);
        // Only the cache holds this picture, so it counts as unused and must be gone after the
        // tap.
        ASSERT_NE(cache->addImage("tdv_icon_4_3.png"), nullptr);
        // Nothing is armed, so the shelf declines the first point, yet it must still do this
        // housekeeping before letting the touch go.
        tap(p);
        EXPECT_EQ(cache->textureForKey("tdv_icon_4_3.png"), nullptr) << p.y;
        EXPECT_FALSE(menu->getIsOpen()) << p.y;
        advance(0.35);
    }
}

}  // namespace

namespace {

// A layer under the shelf (the play view's place) that counts what reaches it.
class UnderShelf : public stage::Layer {
public:
    int touches = 0;
    bool init() override {
        if (!Layer::init()) return false;
        // Claims and swallows whatever reaches it, so its counter grows only for touches that the
        // shelf above has let through.
        setTouchPriority(3);
        setSwallowsTouches(true);
        setTouchEnabled(true);
        return true;
    }
    bool touchBegan(stage::Touch*) override {
        ++touches;
        return true;
    }
};

TEST_F(ToolShelfTest, AnArmedPenPaintsWithEveryTouchOutsideTheStripUntilItsPanelCloses) {
    ToolsScrollView* shelf = make(ToolsScrollModeFree);
    stage::RefPtr<UnderShelf> under(stage::createAutoreleased<UnderShelf>());
    scene()->addChild(under.get());
    const stage::Point onModel{300, 640};
    // A baseline: it shows that the layer does receive touches at this point, so an unchanged
    // count later means that the shelf took them.
    tap(onModel);
    EXPECT_EQ(under->touches, 1);  // nothing armed: the play view gets it

    showPageOf(shelf, ToolsTypePen);
    tapIcon(shelf, ToolsTypePen);
    advance(1.2);
    ToolDetailsView* panel = shelf->getDetailView();
    ASSERT_NE(panel, nullptr);
    tap(panel->getTableView()->cellAtIndex(3)->convertToWorldSpace({48, 53}));
    ASSERT_TRUE(shelf->isPenMode());

    // While the pen is down, both the strip and the panel move away to clear the model, and both
    // return after the release. The pen stays armed throughout.
    touchDown(onModel);
    advance(0.3);
    EXPECT_NEAR(shelf->getBackground()->getPositionY(), shelf->downPosition().y, 0.01);
    EXPECT_NEAR(panel->getBackground()->getPositionX(), panel->hiddenPosition().x, 0.01);
    touchMove(onModel + stage::Point{40, 10});
    touchUp(onModel + stage::Point{40, 10});
    advance(0.3);
    EXPECT_EQ(under->touches, 1);
    EXPECT_NEAR(shelf->getBackground()->getPositionY(), shelf->upPosition().y, 0.01);
    EXPECT_NEAR(panel->getBackground()->getPositionX(), panel->shownPosition().x, 0.01);

    tapIcon(shelf, ToolsTypePen);  // closing the panel disarms the pen
    EXPECT_FALSE(shelf->isPenMode());
    tap(onModel);
    EXPECT_EQ(under->touches, 2);
}

TEST_F(ToolShelfTest, CancellingTheToolStopsItsAnimationPiecesOnTheModel) {
    ToolsScrollView* shelf = make(ToolsScrollModeFree);
    ModelSprite* model = ModelSprite::createWithSkin(static_cast<ModelSkin>(0));
    ASSERT_NE(model, nullptr);
    scene()->addChild(model);
    shelf->setRef(nullptr, model);
    // Called with no current icon, so this covers the path where there is nothing to cancel.
    shelf->cancleSelToolAction();  // nothing chosen: nothing happens

    showPageOf(shelf, ToolsTypeClamp1);
    tapIcon(shelf, ToolsTypeClamp1);
    ASSERT_NE(shelf->getCurIcon(), nullptr);
    int soundsLeft = 0;
    // Puts two plain sprites under the tags of the tool's animation pieces, each due to raise the
    // counter after 0.3 s. Cancelling must stop them by tag.
    for (int tag : {ToolsScrollView::kToolAnimationTag, ToolsScrollView::kToolFrontJawTag}) {
        stage::Sprite* piece = stage::Sprite::create();
        model->addChild(piece, 1, tag);
        piece->runAction(stage::Sequence::create(stage::DelayTime::create(0.3f),
                                                 stage::CallFunc::create([&] { ++soundsLeft; })));
    }
    shelf->cancleSelToolAction();
    EXPECT_FALSE(shelf->getCurIcon()->isVisible());
    // Runs past the 0.3 s delay, so a piece that was still running would have counted by now. The
    // pieces stay in the tree, only hidden, and the shelf likewise keeps its current icon but
    // hides it.
    advance(0.5);
    EXPECT_EQ(soundsLeft, 0);
    for (int tag : {ToolsScrollView::kToolAnimationTag, ToolsScrollView::kToolFrontJawTag})
        EXPECT_FALSE(model->getChildByTag(tag)->isVisible());
}

}  // namespace
