/*
 * Builds the folding menu and turns its button presses into delegate calls, mute settings and the
 * camera flash. The buttons share one stage::Menu and start stacked at homePosition, with just the
 * toggle visible. open() slides the others to places worked out from their slot numbers and
 * close() slides them back, each cancelling whatever slide is still running. The delegate may be
 * null, so each use tests it.
 */
#include "game/ui/MainMenu.h"

#include <cstdlib>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/bridge/JNICommon.h"
#include "game/sound/KPAudio.h"
#include "game/sound/KPUtils.h"
#include "game/ui/PictureOrEmpty.h"
#include "game/ui/SpringMenuItem.h"

namespace {

constexpr float kInset = 15;
constexpr float kGap = 15;

// The picture shows sound as on when neither music nor effects are muted; one muted channel is
// enough for the off picture.
bool musicShownOn() {
    return !KPUtils::getIsBGMusicMute() && !KPUtils::getIsEffectMute();
}

void setPicture(SpringMenuItem* item, const char* picture) {
    if (item) item->setNormalImage(pictureOrEmpty(picture));
}

}  // namespace

MainMenu* MainMenu::createWithShowCamera(bool showCamera) {
    auto* menu = new MainMenu();
    if (!menu->initWithShowCamera(showCamera)) {
        // Nothing else holds the menu yet, so a failed one is deleted directly; a good one goes to
        // the autorelease pool.
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool MainMenu::initWithShowCamera(bool showCamera) {
    if (!Layer::init()) return false;
    delegate = nullptr;
    isOpen = false;
    itemMenu = stage::Menu::create();
    if (!itemMenu) return false;
    itemMenu->setPosition(0, 0);
    addChild(itemMenu, 1);

    // The slot decides where a button slides to: 0 is the toggle itself, positive numbers count
    // down the column and negative ones along the row to the right. The toggle's z-order of 20 is
    // the highest, so it covers the buttons that slide in and out from under it.
    toggleButton = addButton("mmb_open.png", &MainMenu::meunOpenCloseSwitch, true, 0, 20);
    addButton(musicShownOn() ? "mmb_music_on.png" : "mmb_music_off.png",
              &MainMenu::soundOnOffSwitch, true, 1, 18);
    if (showCamera) {
        SpringMenuItem* camera = addButton("mmb_camera.png", &MainMenu::gotoCamera, false, 2, 16);
        // The flash fills the screen: asked for as the finger goes down, its
        // file is read and its rows decode on the pool before the release's
        // frame shows it, which otherwise did all of that itself.
        if (camera)
            camera->setOnPress([this] {
                stage::TextureCache::getInstance()->addImage(kCameraFlash);
                if (delegate) delegate->callBackForCameraPress();
            });
        addButton("mmb_magic.png", &MainMenu::gotoMagic, true, 3, 14);
    }
    homeButton = addButton("mmb_home.png", &MainMenu::gotoHome, true, -1, 6);
    // The menu can do without its sound, camera or magic button, but open(), close() and the
    // layout below rely on the toggle, and the home button is required too.
    if (!toggleButton || !homeButton) return false;

    const stage::Director* d = stage::Director::getInstance();
    const stage::Size visible = d->getVisibleSize();
    const stage::Point origin = d->getVisibleOrigin();
    const stage::Rect box = toggleButton->getBoundingBox();
    // The centre of a button whose edges lie kInset from the top left corner of the visible area.
    // For an 80 x 80 button on a 768 x 1152 area at origin 0 that is x = 15 + 40 = 55 and y = 1152
    // - 15 - 40 = 1097.
    homePosition = {origin.x + kInset + box.size.width * 0.5f,
                    origin.y + visible.height - kInset - box.size.height * 0.5f};
    for (stage::Node* button : itemMenu->getChildren()) {
        button->setPosition(homePosition);
        button->setVisible(button == toggleButton);
    }
    return true;
}

SpringMenuItem* MainMenu::addButton(const char* picture, void (MainMenu::*handler)(stage::Ref*),
                                    bool clickSound, int slot, int zOrder) {
    SpringMenuItem* item = SpringMenuItem::createSpringMenuItem(
        pictureOrEmpty(picture), this, handler, true, SpringMenuItem::kButtonInterval, clickSound);
    if (!item) return nullptr;
    item->setMenuSlot(slot);
    itemMenu->addChild(item, zOrder);
    return item;
}

void MainMenu::changeMenuStatus(bool openIt) {
    // The switch flips the state, so it is called just when the wanted state differs. It ignores
    // its sender, which is why null will do.
    if (openIt != isOpen) meunOpenCloseSwitch(nullptr);
}

void MainMenu::moveDownMenu(float y) {
    // Shifts the whole item menu, not the single buttons, so homePosition and the slide targets,
    // which are in the menu's own space, stay valid.
    itemMenu->setPosition(0, -y);
}

void MainMenu::meunOpenCloseSwitch(stage::Ref*) {
    if (isOpen)
        close();
    else
        open();
}

void MainMenu::open() {
    const stage::Point from = toggleButton->getPosition();
    for (stage::Node* node : itemMenu->getChildren()) {
        auto* button = dynamic_cast<SpringMenuItem*>(node);
        if (!button || button == toggleButton) continue;
        // A button stays disabled until its slide ends and enableOn() runs, so it can't be pressed
        // on the way.
        button->setEnabled(false);
        // Stops a closing slide that is still running; its final Hide would otherwise make the
        // button vanish from the open menu.
        button->stopAllActions();
        button->setVisible(true);
        const stage::Size size = button->getBoundingBox().size;
        const int slot = button->getMenuSlot();
        // With 80 x 80 buttons and a gap of 15, slot 2 lands 95 * 2 = 190 below the toggle and
        // slot -1 lands 95 to its right.
        const stage::Point target =
            slot < 0 ? stage::Point{from.x + (size.width + kGap) * std::abs(slot), from.y}
                     : stage::Point{from.x, from.y - (size.height + kGap) * slot};
        button->runAction(
            stage::Sequence::create(stage::MoveTo::create(kSlideSeconds, target),
                                    stage::CallFunc::create(this, &MainMenu::enableOn)));
    }
    isOpen = true;
    setPicture(toggleButton, "mmb_close.png");
    if (delegate) delegate->callBackForOpened();
}

void MainMenu::close() {
    for (stage::Node* node : itemMenu->getChildren()) {
        auto* button = dynamic_cast<SpringMenuItem*>(node);
        if (!button || button == toggleButton) continue;
        button->setEnabled(false);
        // Stops an opening slide before its enableOn() step, which would enable a button that is
        // being put away.
        button->stopAllActions();
        button->runAction(stage::Sequence::create(
            stage::MoveTo::create(kSlideSeconds, homePosition), stage::Hide::create()));
    }
    isOpen = false;
    setPicture(toggleButton, "mmb_open.png");
}

void MainMenu::enableOn(stage::Node* node) {
    if (auto* button = dynamic_cast<SpringMenuItem*>(node)) button->setEnabled(true);
}

// Flips each setting by itself. Both muted become both on, and both on become both muted; if one
// was muted, the other is muted instead, so the off picture stays. The result agrees with
// musicShownOn().
void MainMenu::soundOnOffSwitch(stage::Ref* sender) {
    const bool musicMuted = KPUtils::getIsBGMusicMute();
    const bool effectsMuted = KPUtils::getIsEffectMute();
    KPUtils::setIsBGMusicMute(!musicMuted);
    KPUtils::setIsEffectMute(!effectsMuted);
    setPicture(dynamic_cast<SpringMenuItem*>(sender),
               musicMuted && effectsMuted ? "mmb_music_on.png" : "mmb_music_off.png");
}

void MainMenu::gotoCamera(stage::Ref*) {
    const stage::Director* d = stage::Director::getInstance();
    const stage::Size visible = d->getVisibleSize();
    const stage::Point origin = d->getVisibleOrigin();
    stage::Sprite* flash = pictureOrEmpty(kCameraFlash);
    flash->setPosition(origin.x + visible.width * 0.5f, origin.y + visible.height * 0.5f);
    // Above the item menu, which is at z 1, so the flash covers the buttons as well.
    addChild(flash, 8);
    // The delegate is called after the fade has brought the flash to opacity 0, so the flash no
    // longer shows, although it is still a child until RemoveSelf runs.
    flash->runAction(stage::Sequence::create(
        stage::FadeTo::create(kFlashSeconds, 0),
        stage::CallFunc::create(this, &MainMenu::callCameraDelegate), stage::RemoveSelf::create()));
    KPAudio::sound.play("Common:camera");
}

void MainMenu::callCameraDelegate() {
    if (delegate) delegate->callBackForCamera();
}

void MainMenu::gotoMagic(stage::Ref*) {
    // The menu starts closing before the delegate is asked for the picture.
    changeMenuStatus(false);
    stage::Sprite* picture = delegate ? delegate->callBackForMagic() : nullptr;
    showPlatformCamera(picture);
}

void MainMenu::gotoHome(stage::Ref*) {
    if (delegate) delegate->callBackForHome();
}

void MainMenu::showPlatformCamera(stage::Sprite* picture) {
    // A null picture, from a missing delegate or one with nothing to hand over, is passed on too;
    // it selects the log text if the call fails.
    if (!JNICommon::showCamera(picture))
        stage::log("MainMenu: the host camera could not be opened (%s)",
                   picture ? "no picture path or the picture could not be written"
                           : "no picture to hand over");
}
