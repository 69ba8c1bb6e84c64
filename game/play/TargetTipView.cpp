/*
 * Shows the level's target as a card that spins between a large place in the middle and a
 * thumbnail at the left. switchToReduce and switchToEnlarge start the animation and set isBusy;
 * switchOver ends it, flips isEnlarged and clears isBusy, so each spin has to reach that callback.
 * While busy, the layer takes touches without acting on them. The small card is kept as a reduced
 * picture, and keepWhole must restore the full ones before it grows. The side button alternates
 * between close and open by swapping its picture and handler.
 */
#include "game/play/TargetTipView.h"

#include <string>
#include <utility>

#include "engine/action/Actions.h"
#include "engine/base/StringFormat.h"
#include "engine/core/Touch.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/sound/KPAudio.h"
#include "game/tools/ToolTouch.h"
#include "game/ui/FingerSize.h"
#include "game/ui/PictureOrEmpty.h"
#include "game/ui/ShownPicture.h"
#include "game/ui/SpringMenuItem.h"

namespace {

const stage::Color3B kPressed{220, 220, 220};
const stage::Color3B kWhite{255, 255, 255};

}  // namespace

TargetTipView* TargetTipView::createWithTargetIdx(int level) {
    auto* view = new TargetTipView();
    if (!view->initWithTargetIdx(level)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

stage::Point TargetTipView::smallPlace() {
    return stage::Director::getInstance()->getVisibleOrigin() + stage::Point(100, 330);
}

stage::Point TargetTipView::tuckedPlace() {
    const stage::Point o = stage::Director::getInstance()->getVisibleOrigin();
    // Same height as the small place but 185 further left, so tucking is a purely horizontal move.
    return {o.x - 85, o.y + 330};
}

stage::Point TargetTipView::largePlace() {
    return stage::Director::getInstance()->getVisibleRect().center();
}

bool TargetTipView::initWithTargetIdx(int targetLevel) {
    if (!LayerColor::init(stage::Color4B{0, 0, 0, kDimming})) return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    isEnlarged = true;
    level = targetLevel;

    targetBg = pictureOrEmpty("ttv_bg.png");
    targetBg->setPosition(largePlace());
    addChild(targetBg, 1);
    const stage::Size card = targetBg->getContentSize();
    target = pictureOrEmpty(stage::format("ttv_tar_%i.png", level));
    target->setPosition(card.width * 0.5f, 40 + target->getContentSize().height * 0.5f);
    targetBg->addChild(target, 1);
    frame = pictureOrEmpty("ttv_frame.png");
    frame->setPosition(card.width * 0.5f, card.height * 0.5f);
    targetBg->addChild(frame, 10);

    switchBtn = SpringMenuItem::createSpringMenuItem(pictureOrEmpty("ttv_close.png"), this,
                                                     &TargetTipView::close, false,
                                                     SpringMenuItem::kButtonInterval, true);
    const stage::Size button = switchBtn->getContentSize();
    // With a centred anchor the button's left edge lies 18 units inside the card's right edge.
    switchBtn->setPosition(card.width + button.width * 0.5f - 18, card.height - button.height);
    // Hidden while the card is large; switchOver shows it once the card is small.
    switchBtn->setVisible(false);
    growTabOverTheCard(true);
    stage::Menu* menu = stage::Menu::create({switchBtn});
    menu->setPosition(0, 0);
    menu->setHandlerPriority(kTouchPriority);
    targetBg->addChild(menu, -1);
    switchMenu = menu;

    // Busy from the start, so taps do nothing until the first spin ends, 2.5 + 0.5 = 3 s after
    // creation.
    isBusy = true;
    scheduleOnce([this](float) { switchToReduce(); }, "TargetTipView::reduce", kShowLargeFor);
    return true;
}

void TargetTipView::switchToReduce() {
    keepWhole();
    KPAudio::sound.play("Copymode:002");
    isBusy = true;
    // A tuck move still running would fight the spin over the card's position.
    targetBg->stopAllActions();
    targetBg->runAction(stage::Sequence::create(
        stage::Spawn::create(stage::MoveTo::create(kSpinSeconds, smallPlace()),
                             stage::RotateTo::create(kSpinSeconds, -720),
                             stage::ScaleTo::create(kSpinSeconds, kSmallScale)),
        stage::CallFunc::create([this] { switchOver(); })));
    // The dimming belongs to the layer, not the card, so it fades in an action of its own over the
    // same half second.
    runAction(stage::FadeTo::create(kSpinSeconds, 0));
}

void TargetTipView::switchToEnlarge() {
    keepWhole();
    KPAudio::sound.play("Copymode:001");
    // Hidden before the spin starts: a tap on it would run close(), whose stopAllActions would
    // drop the pending switchOver and leave the view busy.
    switchBtn->setVisible(false);
    isBusy = true;
    // Both spins end on whole turns, -720 or 720 degrees, so the card comes to rest upright.
    targetBg->stopAllActions();
    targetBg->runAction(stage::Sequence::create(
        stage::Spawn::create(stage::MoveTo::create(kSpinSeconds, largePlace()),
                             stage::RotateTo::create(kSpinSeconds, 720),
                             stage::ScaleTo::create(kSpinSeconds, 1.0f)),
        stage::CallFunc::create([this] { switchOver(); })));
    runAction(stage::FadeTo::create(kSpinSeconds, kDimming));
    // Raised before growing, but lowered in switchOver only after shrinking, so the card stays on
    // the higher level throughout both spins.
    if (getParent()) getParent()->reorderChild(this, kLargeZ);
}

void TargetTipView::switchOver() {
    // Until here isEnlarged still tells the state the spin started from.
    isEnlarged = !isEnlarged;
    isBusy = false;
    if (isEnlarged) return;
    switchBtn->setVisible(true);
    if (getParent()) getParent()->reorderChild(this, kSmallZ);
    keepSmall();
}

// Small, the card shows its three pictures at a third of their size or less
// for as long as the level lasts: it keeps only the pixels it covers, drawn
// once, until it grows again.
void TargetTipView::keepSmall() {
    // The menu is passed as an exception, so the button stays a live node and can still tuck the
    // card away.
    ShownPicture::shrink(targetBg, {switchMenu});
}

void TargetTipView::keepWhole() {
    // When there is nothing to grow back, the sprites are left untouched.
    if (!ShownPicture::grow(targetBg)) return;
    stage::TextureCache* cache = stage::TextureCache::getInstance();
    // Must name the same pictures as initWithTargetIdx, since the textures are fetched again by
    // file name.
    const std::pair<stage::Sprite*, std::string> parts[] = {
        {targetBg, "ttv_bg.png"},
        {target, stage::format("ttv_tar_%i.png", level)},
        {frame, "ttv_frame.png"}};
    for (const auto& [sprite, picture] : parts) {
        sprite->setVisible(true);
        // A picture that was missing stays missing: the cache has said so once.
        if (sprite->getTextureRect().size.width > 0) sprite->setTexture(cache->addImage(picture));
    }
}

void TargetTipView::setSwitchPicture(const char* picture,
                                     void (TargetTipView::*handler)(stage::Ref*)) {
    switchBtn->setNormalImage(pictureOrEmpty(picture));
    switchBtn->setCallback(stage::MenuItem::bind(this, handler));
}

void TargetTipView::close(stage::Ref*) {
    // A tap during the 0.1 s slide replaces it, and MoveTo starts from wherever the card is then.
    targetBg->stopAllActions();
    targetBg->runAction(stage::MoveTo::create(kTuckSeconds, tuckedPlace()));
    setSwitchPicture("ttv_open.png", &TargetTipView::open);
    growTabOverTheCard(false);
}

void TargetTipView::open(stage::Ref*) {
    targetBg->stopAllActions();
    targetBg->runAction(stage::MoveTo::create(kTuckSeconds, smallPlace()));
    setSwitchPicture("ttv_close.png", &TargetTipView::close);
    growTabOverTheCard(true);
}

// The tab is a finger wide only where that costs no stroke on her hair: down
// and to the left over the thumbnail beside it (whose own tap would only
// enlarge it), or, with the card tucked away off the screen, to the right.
void TargetTipView::growTabOverTheCard(bool overTheCard) {
    switchBtn->setMinimumTouchSize(kFingerSize, {overTheCard ? 1.0f : 0.0f, 1.0f});
}

void TargetTipView::tintCard(const stage::Color3B& colour) {
    targetBg->setColor(colour);
    for (stage::Node* child : targetBg->getChildren()) child->setColor(colour);
}

bool TargetTipView::touchBegan(stage::Touch* touch) {
    isTouched = false;
    // Taking the touch while isTouched is false swallows it: the later move and end calls return
    // early, and nothing below reacts.
    if (isBusy) return true;
    const stage::Point at = touch->getLocation();
    // Small, the card claims touches on itself alone and lets the rest through to the play view;
    // large, a tap anywhere counts.
    if (!isEnlarged && !targetBg->getBoundingBox().containsPoint(at)) return false;
    isTouched = true;
    touchBeganPos = at;
    tintCard(kPressed);
    return true;
}

void TargetTipView::touchMoved(stage::Touch* touch) {
    if (touch->getDelta() == stage::Point(0, 0) || !isTouched) return;
    // Once past the slop the touch is no longer a tap, even if the finger returns to where it
    // began.
    if (touchDistanceInInches(touch->getLocation() - touchBeganPos) > kTapSlopInches) {
        isTouched = false;
        tintCard(kWhite);
    }
}

void TargetTipView::touchEnded(stage::Touch*) {
    if (!isTouched) return;
    isTouched = false;
    tintCard(kWhite);
    if (isEnlarged)
        switchToReduce();
    else
        switchToEnlarge();
}
