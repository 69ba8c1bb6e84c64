/*
 * Plays CorePlayView through taps, drags, the back key, notifications and passing time, and checks
 * how a level is set up, how a look is finished and how its photo is taken. makeView puts up the
 * view for a level, with -1 for the free mode, and screens_ supplies the target's state and the
 * stars while recording the results and photos the view asks for. Tests that remove the view or
 * leave for the start scene also clear the fixture's view_. Delays are checked just before and
 * just after they run out, so the times advanced in one test add up.
 */
#include <gtest/gtest.h>

#include "PlayViewFixture.h"
#include "engine/base/Scalar.h"
#include "engine/core/NotificationCenter.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/io/UserDefault.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/app/StartScene.h"
#include "game/bridge/JNICommon.h"
#include "game/model/HeadDressSprite.h"
#include "game/play/CorePlayView.h"
#include "game/play/ReulstView.h"
#include "game/play/TargetTipView.h"
#include "game/tools/ToolsScrollView.h"
#include "game/ui/LoadingLayer.h"
#include "game/ui/MainMenu.h"
#include "game/ui/ShownPicture.h"
#include "game/ui/SpringMenuItem.h"

using stage::Point;

namespace {

// Looks at direct children only, in their order, and returns the first whose dynamic type is T or
// derives from it; null means there is none.
template <class T>
T* childOf(stage::Node* parent) {
    for (stage::Node* child : parent->getChildren())
        if (auto* t = dynamic_cast<T*>(child)) return t;
    return nullptr;
}

class PlayViewSetUpTest : public PlayViewTest {};

TEST_F(PlayViewSetUpTest, LevelChoosesSkinShelfMenuTargetAndDoneTiming) {
    struct Case {
        int level;
        ModelSkin skin;
        ToolsScrollMode mode;
        bool menuOpen;
        float doneAfter;
    };
    // Skin and shelf mode are chosen apart from each other: levels 9 and 10 share the middle shelf
    // but differ in skin, while 10 and 12 share the fair skin but differ in shelf.
    const Case cases[] = {
        {-1, ModelSkinFair, ToolsScrollModeFree, true, 1.0f},
        {0, ModelSkinFair, ToolsScrollModeEarly, false, 2.0f},
        {6, ModelSkinDark, ToolsScrollModeMiddle, false, 2.0f},
        {9, ModelSkinTan, ToolsScrollModeMiddle, false, 2.0f},
        {10, ModelSkinFair, ToolsScrollModeMiddle, false, 2.0f},
        {12, ModelSkinFair, ToolsScrollModeLate, false, 2.0f},
        {17, ModelSkinFair, ToolsScrollModeLate, false, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Forgets the sounds of the case before, which would otherwise satisfy this one's checks.
        audio().clearCalls();
        CorePlayView* view = makeView(c.level);
        EXPECT_EQ(view->getModel()->getSkinType(), c.skin);
        EXPECT_EQ(view->getToolShelf()->getMode(), c.mode);
        EXPECT_EQ(view->getMainMenu()->getIsOpen(), c.menuOpen);
        EXPECT_EQ(view->getTargetTipView() != nullptr, c.level >= 0);
        EXPECT_EQ(view->getModel()->getEyelashIdx(), c.level >= 0 ? 1 : 0);
        EXPECT_EQ(audio().backgroundMusicPath(), "sound/BGM_hair.mp3");
        // The model stands on the bottom edge, 15 units right of the centre.
        const stage::Rect box = view->getModel()->getBoundingBox();
        EXPECT_NEAR(box.getMinY(), 0, 0.5);
        EXPECT_NEAR(box.getMidX(), 384 + 15, 0.5);
        SpringMenuItem* done = view->getDoneButton();
        // The button's top right corner is 20 units in from both edges of the 768 x 1152 screen,
        // at (748, 1132).
        EXPECT_NEAR(done->getBoundingBox().getMaxX(), 768 - 20, 0.5);
        EXPECT_NEAR(done->getBoundingBox().getMaxY(), 1152 - 20, 0.5);
        // For a level this stops at 1.95 s, with the button still clear and silent; the next step
        // reaches 2.05 s, by when its sound has played. In the free mode the two moments are 0.95
        // s and 1.05 s.
        advance(c.doneAfter - 0.05);
        EXPECT_EQ(done->getOpacity(), 0);
        EXPECT_FALSE(played("Common:button04"));
        advance(0.1);
        EXPECT_TRUE(played("Common:button04"));
        advance(1.0);
        EXPECT_EQ(done->getOpacity(), 255);
        EXPECT_TRUE(played(c.level < 0 ? "Freemode:001" : "Copymode:000"));
        view->removeFromParent();
        view_ = nullptr;
    }
}

class PlayViewDoneTest : public PlayViewTest {
protected:
    // The wait covers the slower case, a level, whose button starts to show at 2 s and is opaque
    // by 3.05 s. The sounds are cleared just before the tap, so what is heard afterwards comes
    // from Done.
    void tapDone(CorePlayView* view) {
        advance(3.1);  // the button has faded in
        audio().clearCalls();
        tap(worldCentre(view->getDoneButton()));
    }
    // Every input of the look is muted: the view, the shelf and the menus.
    void expectMuted(CorePlayView* view) {
        EXPECT_FALSE(view->isTouchEnabled());
        EXPECT_FALSE(view->getToolShelf()->isTouchEnabled());
        EXPECT_FALSE(view->getMainMenu()->isVisible());
        EXPECT_FALSE(view->getDoneMenu()->isVisible());
        EXPECT_EQ(view->getTrimBanner(), nullptr);
        EXPECT_EQ(view->getSelectedHeaddress(), nullptr);
        auto* confetti = childOf<stage::ParticleSystem>(view);
        // ASSERT leaves only this helper, not the test that called it; it keeps the lines below
        // from using a null pointer.
        ASSERT_NE(confetti, nullptr);
        EXPECT_EQ(confetti->getZOrder(), CorePlayView::kCelebrationZ);
        const stage::Rect box = view->getModel()->getBoundingBox();
        EXPECT_EQ(confetti->getPosition(), Point(box.getMidX(), box.getMidY()));
        EXPECT_FALSE(audio().callsOf("stopAllEffects").empty());
        EXPECT_TRUE(played("Freemode:002"));
    }
};

TEST_F(PlayViewDoneTest, FreeModeCelebratesMutesInputAndGoesHomeAfterASecond) {
    CorePlayView* view = makeView(-1);
    HeadDressSprite* headdress = addHeaddress(2, kOnHair);
    // Selecting the headdress first brings up its banner, so that finding none after Done shows
    // that Done took it away.
    tap(worldOf(kOnHair));
    ASSERT_NE(view->getTrimBanner(), nullptr);
    tapDone(view);
    expectMuted(view);
    EXPECT_TRUE(played("Princess_Rating:001"));
    // A finger on the headdress now neither selects nor moves it.
    const Point before = headdress->getPosition();
    drag(worldOf(kOnHair), worldOf(kOnHair) + Point{-300, -300});
    EXPECT_EQ(headdress->getPosition(), before);
    EXPECT_EQ(view->getTrimBanner(), nullptr);

    advance(0.7);  // the drag took 0.2 s
    EXPECT_EQ(childOf<LoadingLayer>(scene()), nullptr);
    // The drag's 0.2 s and the 0.7 s after it make 0.9 s, too early for the curtain; this step
    // goes to 1.05 s, just past the second.
    advance(0.15);
    EXPECT_NE(childOf<LoadingLayer>(scene()), nullptr) << "home after 1 s";
    advance(2.6);
    EXPECT_EQ(childOf<CorePlayView>(scene()), nullptr);
    EXPECT_NE(childOf<StartScene>(scene()), nullptr);
    view_ = nullptr;
}

TEST_F(PlayViewDoneTest, LevelDoneMutesInputStoresTheBestStarsAndShowsTheResult) {
    struct Case {
        int stored, earned, kept;
        const char* rating;
    };
    // The store keeps the larger of the stored and the earned stars: 1 then 3 gives 3, and 3 then
    // 1 stays 3. The voice follows the earned stars instead, with 002 for none and 001 for one or
    // three.
    const Case cases[] = {
        {0, 0, 0, "Princess_Rating:002"},
        {1, 3, 3, "Princess_Rating:001"},
        {3, 1, 3, "Princess_Rating:001"},
    };
    stage::UserDefault* store = stage::UserDefault::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.earned);
        // The 4 in the key is the level that makeView is given below, so the view finds this count
        // as its earlier best.
        store->setIntegerForKey("checkPointItem_4_starCount", c.stored);
        screens_.starsToGive = c.earned;
        // Cleared so that the result view of the case before cannot pass for this one's.
        screens_.result = nullptr;
        CorePlayView* view = makeView(4);
        addHeaddress(3, kOnHair);
        view->getToolShelf()->setPenMode(true);
        tapDone(view);
        expectMuted(view);
        EXPECT_EQ(view->getStars(), c.earned);
        EXPECT_TRUE(screens_.targetBusy);
        EXPECT_FALSE(view->getTargetTipView()->isVisible());
        EXPECT_EQ(store->getIntegerForKey("checkPointItem_4_starCount"), c.kept);
        EXPECT_TRUE(played(c.rating));
        // The armed pen and the headdress can no longer change the rated look.
        ModelSprite* model = view->getModel();
        const Point hd = model->getHeaddressArray()->at<HeadDressSprite>(0)->getPosition();
        drag(worldOf(kOnHair), worldOf(kOnHair) + Point{80, 40});
        EXPECT_EQ(model->getHeaddressArray()->at<HeadDressSprite>(0)->getPosition(), hd);
        EXPECT_EQ(view->getTrimBanner(), nullptr);

        // Together with the drag this is 0.95 s after Done, so no result is due yet; the next 0.1
        // s passes the full second.
        advance(0.75);  // the drag took 0.2 s
        EXPECT_EQ(screens_.result, nullptr);
        advance(0.1);
        ASSERT_NE(screens_.result, nullptr);
        EXPECT_EQ(screens_.result->getParent(), view);
        EXPECT_EQ(screens_.result->getZOrder(), CorePlayView::kResultZ);
        // The result shows what was earned now, not the best: in the last case it gets 1 while the
        // store keeps 3.
        EXPECT_EQ(screens_.resultStars, c.earned);
        EXPECT_EQ(screens_.ratings, 1);
        screens_.ratings = 0;
        view->removeFromParent();
        view_ = nullptr;
    }
}

TEST_F(PlayViewTest, BackKeyShrinksAnEnlargedTargetElseGoesHomeOnce) {
    CorePlayView* view = makeView(2);
    // An enlarged target takes the back key before the view does. While it is also busy the key
    // does nothing at all, neither shrinking it nor leaving.
    screens_.targetEnlarged = true;
    screens_.targetBusy = true;
    view->keyBackClicked();
    EXPECT_EQ(screens_.reduced, 0) << "busy: nothing";
    screens_.targetBusy = false;
    view->keyBackClicked();
    EXPECT_EQ(screens_.reduced, 1);
    // The press that shrank the target is used up by that and does not also start the way home.
    EXPECT_EQ(childOf<LoadingLayer>(scene()), nullptr);

    screens_.targetEnlarged = false;
    audio().clearCalls();
    view->keyBackClicked();
    view->keyBackClicked();
    EXPECT_TRUE(played("Common:button02"));
    size_t curtains = 0;
    for (stage::Node* child : scene()->getChildren())
        curtains += dynamic_cast<LoadingLayer*>(child) != nullptr;
    EXPECT_EQ(curtains, 1u) << "a second back while leaving starts no second curtain";
    advance(2.6);
    EXPECT_NE(childOf<StartScene>(scene()), nullptr);
    view_ = nullptr;
}

TEST_F(PlayViewTest, BannerNotificationMovesTheDoneButtonAndMenu) {
    CorePlayView* view = makeView(-1);
    // Read from the same place as the banner's height, so the test holds whatever that height is.
    const float height = JNICommon::getAdomHeight();
    auto* centre = stage::NotificationCenter::getInstance();
    centre->postNotification("ADMOB_NOTIFICATION", stage::Integer::create(1));
    EXPECT_EQ(view->getDoneMenu()->getPosition(), Point(0, -height));
    // Neither of these two may move the menu: 7 is no known value, and the second carries the 2
    // that would bring the menu back, but as a Float instead of an Integer.
    centre->postNotification("ADMOB_NOTIFICATION", stage::Integer::create(7));
    centre->postNotification("ADMOB_NOTIFICATION", stage::Float::create(2));
    EXPECT_EQ(view->getDoneMenu()->getPosition(), Point(0, -height));
    centre->postNotification("ADMOB_NOTIFICATION", stage::Integer::create(2));
    EXPECT_EQ(view->getDoneMenu()->getPosition(), Point(0, 0));
    view->removeFromParent();
    view_ = nullptr;
    // If the view had stayed registered after its removal, this post would still reach it.
    centre->postNotification("ADMOB_NOTIFICATION", stage::Integer::create(1));  // no observer left
}

TEST_F(PlayViewTest, CameraWithoutAShareMenuBringsTheMenusBack) {
    CorePlayView* view = makeView(-1);
    // No share menu comes up here, so the view itself must bring back the menus and make the
    // camera ready; otherwise the player would be left without buttons.
    view->callBackForCamera();
    EXPECT_TRUE(view->getMainMenu()->isVisible());
    EXPECT_TRUE(view->getDoneMenu()->isVisible());
    EXPECT_TRUE(view->getToolShelf()->isCameraReady());
    // Magic gets a picture of the whole 768 x 1152 screen. Whatever is hidden on the model to draw
    // it must be shown again afterwards, which the check on the clothes covers; a model without
    // clothes passes too.
    stage::Sprite* magic = view->callBackForMagic();
    ASSERT_NE(magic, nullptr);
    EXPECT_EQ(magic->getContentSize(), stage::Size(768, 1152));
    EXPECT_TRUE(view->getModel()->getClothesSprite() == nullptr ||
                view->getModel()->getClothesSprite()->isVisible())
        << "the model is whole again";

    // The camera's picture comes back; with no share menu to open, the menus return.
    view->callBackForCamera();
    audio().clearCalls();
    view->callBackForMagicOK(stage::Sprite::create());
    EXPECT_TRUE(played("Common:popup"));
    EXPECT_TRUE(view->getMainMenu()->isVisible());
    EXPECT_TRUE(view->getToolShelf()->isCameraReady());
}

// On a frame of fewer pixels than the salon's picture, the background keeps
// only those (opaque, so the renderer still draws it without blending and lets
// it be hidden); the photo is drawn from the whole picture, the same bytes as
// on a frame that shows it whole, and the whole picture goes again after it.
TEST_F(PlayViewTest, OnASmallFrameTheBackgroundKeepsItsPixelsAndThePhotoTheWholePicture) {
    stage::Director* d = stage::Director::getInstance();
    // The director is shared between tests, so its frame size is remembered here and put back at
    // the end.
    const stage::Size frameBefore = d->getFrameSize();
    stage::TextureCache* cache = stage::TextureCache::getInstance();
    std::vector<std::string> photos;
    // The small frame is a quarter of the full size each way. The full frame comes last, so that
    // the last photo collected is one taken where the whole picture is on show.
    for (const stage::Size frame : {stage::Size(192, 288), stage::Size(768, 1152)}) {
        SCOPED_TRACE(frame.width);
        d->setFrameSize(frame);
        CorePlayView* view = makeView(-1);
        stage::Sprite* background = view->getBackground();
        const stage::Sprite* shown = ShownPicture::showing(background);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->getTexture()->getPixelsWide(), frame.width);
        EXPECT_EQ(shown->getTexture()->getPixelsHigh(), frame.height);
        EXPECT_TRUE(shown->getTexture()->isOpaque());
        const bool small = frame.width < 768;
        // On the small frame the whole picture must be gone from the cache, and on the full frame
        // it must still be there, since that is the one being shown.
        EXPECT_EQ(cache->textureForKey(CorePlayView::kBackgroundFile) == nullptr, small);

        screens_.photos.clear();
        // Asked for as the finger goes down, and without.
        view->callBackForCameraPress();
        view->callBackForCamera();
        view->callBackForCamera();
        ASSERT_EQ(screens_.photos.size(), 2u);
        photos.insert(photos.end(), screens_.photos.begin(), screens_.photos.end());
        // Checked again after the photos: on the small frame the whole picture was needed to draw
        // them, and must not stay in memory afterwards.
        EXPECT_EQ(cache->textureForKey(CorePlayView::kBackgroundFile) == nullptr, small);
        view->removeFromParent();
        view_ = nullptr;
        advance(0.1);  // the view goes, and the pictures only it held
    }
    // Four photos, two from each frame, are compared with the last. Comparing inside EXPECT_TRUE
    // keeps a failure from printing the photos' bytes.
    for (const std::string& photo : photos)
        EXPECT_TRUE(photo == photos.back()) << "the photo's background is the whole picture";
    d->setFrameSize(frameBefore);
}

}  // namespace

namespace {

TEST_F(PlayViewDoneTest, ALevelUsesTheRealTargetAndResultByDefault) {
    PlayScreens::install(nullptr);
    CorePlayView* view = makeView(3);
    EXPECT_NE(dynamic_cast<TargetTipView*>(view->getTargetTipView()), nullptr);
    tapDone(view);
    // Just over the one second that passes between Done and the result.
    advance(1.05);
    auto* result = childOf<ReulstView>(view);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getZOrder(), CorePlayView::kResultZ);
    audio().clearCalls();
    // Without the result view this key press would start the way home, as it does in the back key
    // test above.
    view->keyBackClicked();
    EXPECT_EQ(childOf<LoadingLayer>(scene()), nullptr) << "the result view has the back key";
}

}  // namespace
