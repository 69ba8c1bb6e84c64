/*
 * Opens, closes and presses the corner menu through simulated touches and checks where its buttons
 * stand, what its delegate hears, and what it plays, stores and loads. A recording delegate counts
 * the callbacks and dates them by the engine's clock, which the tests move by hand. Slides take
 * 0.3 s and a button takes presses only once it has arrived, so the tests wait for the slide
 * before they tap. The magic button also goes through a fake host, which must be uninstalled
 * before it is destroyed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "BridgeFixture.h"
#include "ScreenTestFixture.h"
#include "engine/core/Clock.h"
#include "engine/io/LoadWork.h"
#include "engine/io/UserDefault.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/sound/KPUtils.h"
#include "game/ui/MainMenu.h"
#include "game/ui/SpringMenuItem.h"

namespace {

// Counts callbacks by name and keeps the time of the latest one when a clock is set. The magic
// picture is a plain pointer, so the test that sets it must keep the sprite alive.
struct RecordingDelegate : MainMenuDelegate {
    std::map<std::string, int> calls;
    stage::Sprite* magicPicture = nullptr;
    std::map<std::string, double> lastAt;
    double (*clock)() = nullptr;
    void note(const std::string& what) {
        // The map starts a missing name at 0, so a test can read the count of a callback that was
        // not heard.
        ++calls[what];
        if (clock) lastAt[what] = clock();
    }
    void callBackForHome() override { note("home"); }
    void callBackForOpened() override { note("opened"); }
    void callBackForCamera() override { note("camera"); }
    stage::Sprite* callBackForMagic() override {
        note("magic");
        return magicPicture;
    }
};

// A plain function, because the delegate's clock is a function pointer and could not hold a
// capturing lambda.
double virtualNow() {
    return stage::Clock::getInstance()->now();
}

class MainMenuTest : public ScreenTest {
protected:
    // The menu is given the fixture's own delegate, so counts carry over from one menu to the next
    // within a test unless they are cleared.
    MainMenu* make(bool showCamera) {
        MainMenu* menu = MainMenu::createWithShowCamera(showCamera);
        EXPECT_NE(menu, nullptr);
        delegate.clock = &virtualNow;
        menu->setDelegate(&delegate);
        scene()->addChild(menu);
        return menu;
    }
    // The button with the given slot (0 is the open button).
    static SpringMenuItem* button(MainMenu* menu, int slot) {
        // The open button is answered here and skipped in the search below, so its own slot value
        // does not matter. An unknown slot gives null.
        if (slot == 0) return menu->getToggleButton();
        for (stage::Node* n : menu->getItemMenu()->getChildren()) {
            auto* b = dynamic_cast<SpringMenuItem*>(n);
            if (b && b != menu->getToggleButton() && b->getMenuSlot() == slot) return b;
        }
        return nullptr;
    }
    // Waiting 0.45 s outlasts the 0.3 s slide. The centre is worked out after the wait, because
    // the button has moved by then.
    void pressAfterInterval(stage::Node* node) {
        advance(0.45);
        tap(worldCentre(node));
    }
    RecordingDelegate delegate;
};

TEST_F(MainMenuTest, OpeningFansTheButtonsOutInSlotOrderIn0_3Seconds) {
    struct Case {
        bool showCamera;
        std::vector<int> slots;
    };
    // Positive slots go down from the open button, negative ones to the right. The camera and
    // magic buttons, slots 2 and 3, exist only with the camera shown.
    const Case cases[] = {{false, {1, -1}}, {true, {1, 2, 3, -1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.showCamera ? "play view" : "start scene");
        delegate.calls.clear();
        MainMenu* menu = make(c.showCamera);
        // One more than the slots, for the open button itself.
        EXPECT_EQ(menu->getItemMenu()->getChildrenCount(), c.slots.size() + 1);
        const stage::Point home = menu->getHomePosition();
        const stage::Size open = menu->getToggleButton()->getBoundingBox().size;
        // Positions are centres: the open button keeps 15 units from the left edge and from the
        // top of the 1152-unit screen.
        EXPECT_FLOAT_EQ(home.x, 15 + open.width * 0.5f);
        EXPECT_FLOAT_EQ(home.y, 1152 - 15 - open.height * 0.5f);
        for (int s : c.slots) EXPECT_FALSE(button(menu, s)->isVisible()) << s;

        tap(home);
        EXPECT_TRUE(menu->getIsOpen());
        EXPECT_EQ(delegate.calls["opened"], 1);
        EXPECT_TRUE(shows(static_cast<stage::Sprite*>(menu->getToggleButton()->getNormalImage()),
                          "mmb_close.png"));
        advance(0.15);
        for (int s : c.slots) {
            SpringMenuItem* b = button(menu, s);
            EXPECT_TRUE(b->isVisible());
            EXPECT_FALSE(b->isEnabled()) << "slot " << s << " is pressable while it slides";
        }
        // Together with the wait above this makes 0.32 s, just past the end of the slide.
        advance(0.17);
        for (int s : c.slots) {
            SCOPED_TRACE(s);
            SpringMenuItem* b = button(menu, s);
            const stage::Size size = b->getBoundingBox().size;
            // Neighbours are 15 units apart. A button 100 units high in slot 2 stands 2 * 115 =
            // 230 below home; one 85 wide in slot -1 stands 100 to the right.
            const stage::Point want = s < 0 ? stage::Point{home.x + (size.width + 15) * -s, home.y}
                                            : stage::Point{home.x, home.y - (size.height + 15) * s};
            EXPECT_NEAR(b->getPositionX(), want.x, 0.01);
            EXPECT_NEAR(b->getPositionY(), want.y, 0.01);
            EXPECT_TRUE(b->isEnabled());
        }
        // Closing slides them home and hides them; the delegate hears nothing.
        menu->changeMenuStatus(false);
        EXPECT_FALSE(menu->getIsOpen());
        advance(0.32);
        for (int s : c.slots) {
            EXPECT_FALSE(button(menu, s)->isVisible());
            EXPECT_NEAR(button(menu, s)->getPositionY(), home.y, 0.01);
        }
        EXPECT_EQ(delegate.calls["opened"], 1);
        // Taken out so that the next case's menu is alone in the scene.
        menu->removeFromParent();
    }
}

TEST_F(MainMenuTest, AButtonIsPressableOnlyWhenItHasArrived) {
    MainMenu* menu = make(true);
    menu->changeMenuStatus(true);
    menu->changeMenuStatus(true);  // already open: nothing restarts
    EXPECT_EQ(delegate.calls["opened"], 1);
    SpringMenuItem* home = menu->getHomeButton();
    // A point on the home button's far side, clear of the open button it leaves.
    auto farSide = [home] {
        // Worked out afresh at each call, since the button moves. An offset of 0.4 of the width
        // stays inside the button, whose edge is at 0.5.
        return worldCentre(home) + stage::Point{home->getBoundingBox().size.width * 0.4f, 0};
    };
    // Two thirds of the way out, the button is visible but must not take the tap.
    advance(0.2);
    tap(farSide());
    EXPECT_EQ(delegate.calls["home"], 0);

    // Closing halfway takes the buttons back from where they stand.
    menu->changeMenuStatus(false);
    const float from = home->getPositionX();
    // No time has passed since the close, so a button still away from home shows that it did not
    // jump back.
    EXPECT_GT(from, menu->getHomePosition().x + 1);
    advance(0.15);
    EXPECT_LT(home->getPositionX(), from);
    tap(farSide());
    EXPECT_EQ(delegate.calls["home"], 0);

    menu->changeMenuStatus(true);
    advance(0.31);
    tap(farSide());
    EXPECT_EQ(delegate.calls["home"], 1);
}

TEST_F(MainMenuTest, MusicSwitchFlipsBothSwitchesAndTheirStoredValues) {
    // The "on" picture needs both switches unmuted, and a press flips each switch by itself. Music
    // on with effects muted therefore becomes music muted with effects on, and the picture stays
    // "off".
    struct Case {
        bool music, effects;  // muted before the press
        const char* shownBefore;
        const char* shownAfter;
    };
    const Case cases[] = {
        {false, false, "mmb_music_on.png", "mmb_music_off.png"},
        {true, true, "mmb_music_off.png", "mmb_music_on.png"},
        {false, true, "mmb_music_off.png", "mmb_music_off.png"},
        {true, false, "mmb_music_off.png", "mmb_music_off.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.music << c.effects);
        KPUtils::setIsBGMusicMute(c.music);
        KPUtils::setIsEffectMute(c.effects);
        MainMenu* menu = make(false);
        SpringMenuItem* music = button(menu, 1);
        EXPECT_TRUE(shows(static_cast<stage::Sprite*>(music->getNormalImage()), c.shownBefore));
        menu->changeMenuStatus(true);
        pressAfterInterval(music);
        EXPECT_TRUE(shows(static_cast<stage::Sprite*>(music->getNormalImage()), c.shownAfter));
        // A later run reads the switches back from the store.
        stage::UserDefault::destroyInstance();
        // Both the store object and this state are dropped before the getters run, so their
        // answers have to come from what was saved.
        KPUtils::resetState();
        EXPECT_EQ(KPUtils::getIsBGMusicMute(), !c.music);
        EXPECT_EQ(KPUtils::getIsEffectMute(), !c.effects);
        menu->removeFromParent();
    }
}

TEST_F(MainMenuTest, CameraFlashFadesForHalfASecondThenAsksForThePicture) {
    MainMenu* menu = make(true);
    menu->changeMenuStatus(true);
    SpringMenuItem* camera = button(menu, 2);
    advance(0.45);
    // Forgets the sounds of opening the menu, so the counts below belong to the press.
    audio().clearCalls();
    // The press is dated one frame ahead, and the check below allows a frame either way: the
    // callback must come about 0.483 to 0.517 s later.
    const double pressed = now() + 1.0 / 60;
    tap(worldCentre(camera));
    EXPECT_EQ(countPlays("sound/camera.mp3"), 1u);
    EXPECT_EQ(countPlays("sound/button.mp3"), 0u);  // the camera button does not click
    // The flash is found by its z order among the menu's direct children.
    stage::Sprite* flash = nullptr;
    for (stage::Node* n : menu->getChildren())
        if (n->getZOrder() == 8) flash = dynamic_cast<stage::Sprite*>(n);
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(shows(flash, "mmb_cameraEffect.png"));
    EXPECT_NEAR(flash->getPositionX(), 384, 0.01);
    EXPECT_NEAR(flash->getPositionY(), 576, 0.01);
    advance(0.45);
    EXPECT_EQ(delegate.calls["camera"], 0);
    advance(0.1);
    EXPECT_EQ(delegate.calls["camera"], 1);
    EXPECT_NEAR(delegate.lastAt["camera"] - pressed, 0.5, 1.0 / 60 + 1e-6);
    EXPECT_EQ(menu->getChildrenCount(), 1u);  // the flash is gone
    EXPECT_EQ(stage::TextureCache::getInstance()->textureForKey(MainMenu::kCameraFlash), nullptr)
        << "and so is its picture";
    EXPECT_TRUE(menu->getIsOpen());  // the camera neither opens nor closes

    // The shelf's camera tool starts it without a sender.
    menu->gotoCamera(nullptr);
    advance(0.55);
    EXPECT_EQ(delegate.calls["camera"], 2);
}

// The full-screen flash is read as the finger goes down, so that the
// release's frame, which shows it, reads no file.
TEST_F(MainMenuTest, TheCameraFlashIsAskedForAsTheFingerGoesDown) {
    MainMenu* menu = make(true);
    menu->changeMenuStatus(true);
    SpringMenuItem* camera = button(menu, 2);
    advance(0.45);
    stage::TextureCache* cache = stage::TextureCache::getInstance();
    // Drops a flash picture left from earlier; the check for null then makes sure that the touch
    // is what loads it.
    cache->removeUnusedTextures();
    advance(1.0 / 60);  // a purge also runs at the frame's end
    ASSERT_EQ(cache->textureForKey(MainMenu::kCameraFlash), nullptr);
    touchDown(worldCentre(camera));
    EXPECT_NE(cache->textureForKey(MainMenu::kCameraFlash), nullptr);
    advance(1.0 / 60);
    // Taking the counts also clears them, so the next take covers just the release.
    stage::LoadWork::take();
    touchUp(worldCentre(camera));
    EXPECT_EQ(stage::LoadWork::take().filesRead, 0);
    bool shown = false;
    for (stage::Node* n : menu->getChildren())
        shown |=
            n->getZOrder() == 8 && shows(dynamic_cast<stage::Sprite*>(n), MainMenu::kCameraFlash);
    EXPECT_TRUE(shown);
}

TEST_F(MainMenuTest, MagicClosesTheMenuAndHandsThePictureToTheHostCamera) {
    FakeHost host;
    host.install();
    // Clears the host methods on every way out, a failed ASSERT included. Declared after the host,
    // it is destroyed first, so no installed method outlives the object it calls.
    struct Uninstall {
        ~Uninstall() { stage::HostMethods::clear(); }
    } uninstall;
    host.shotPath = stage::HostValue(writable_ + "/shot.png");
    // This reference keeps the sprite alive while the delegate lends it out.
    stage::RefPtr<stage::Sprite> picture(stage::Sprite::create("mmb_magic.png"));
    delegate.magicPicture = picture.get();
    MainMenu* menu = make(true);
    menu->changeMenuStatus(true);
    pressAfterInterval(button(menu, 3));
    EXPECT_FALSE(menu->getIsOpen());
    EXPECT_EQ(delegate.calls["magic"], 1);
    advance(2.0 / 60);  // the host is asked once the picture's file is whole
    const std::vector<std::string> requests = host.argsOf(HostAction::Camera);
    ASSERT_EQ(requests.size(), 1u);
    // rfind from position 0 is a test for a prefix: the path, then the separator.
    EXPECT_EQ(requests[0].rfind(writable_ + "/shot.png|", 0), 0u) << requests[0];
    EXPECT_TRUE(std::filesystem::exists(writable_ + "/shot.png"));
    EXPECT_FALSE(logged("MainMenu"));

    // No picture to hand over, or no host path: logged, nothing sent.
    for (bool withPicture : {false, true}) {
        // The first pass has neither picture nor path; the second lacks just the path. The request
        // count stays at the 1 sent above.
        delegate.magicPicture = withPicture ? picture.get() : nullptr;
        host.shotPath = stage::HostValue();
        // Without this the message of the first pass would satisfy the second.
        clearLogs();
        menu->gotoMagic(nullptr);
        EXPECT_EQ(host.argsOf(HostAction::Camera).size(), 1u);
        EXPECT_TRUE(logged("host camera could not be opened")) << withPicture;
    }
    // Without a delegate nothing is asked and nothing breaks.
    menu->setDelegate(nullptr);
    menu->gotoMagic(nullptr);
    menu->gotoHome(nullptr);
    menu->gotoCamera(nullptr);
    // Longer than the half second of the flash, so its end would also fall within the wait.
    advance(0.6);
    EXPECT_EQ(delegate.calls["home"], 0);
}

}  // namespace
