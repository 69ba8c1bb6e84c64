/*
 * Builds one level tile from its number and the star count kept in UserDefault. A tile with at
 * least one star starts enabled; otherwise a grey mask covers it until enableNextLvl opens it.
 * That method stores a flag per level so that the unlock effect runs once, then hands over to
 * removeMask and the pulse of runTip.
 */
#include "game/play/CheckPointItem.h"

#include <algorithm>

#include "engine/action/Actions.h"
#include "engine/base/StringFormat.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/io/UserDefault.h"
#include "game/sound/KPAudio.h"
#include "game/ui/PictureOrEmpty.h"

namespace {

constexpr float kEffectDelay = 0.5f;
constexpr float kPulseSeconds = 0.8f;
constexpr float kPulseScale = 1.03f;
constexpr int kEffectZ = 88;

struct StarPlace {
    stage::Point at;
    float scale, rotation;
};
// Places on the star bar, filled from left to right. storedStars caps the count at 3, which keeps
// the index in refreshContent inside this table.
const StarPlace kStars[3] = {
    {{29.5f, 40}, 0.63f, -26},
    {{92.5f, 59}, 0.7f, 0},
    {{154.5f, 41}, 0.63f, 32},
};

std::string enabledKey(int level) {
    return stage::format("checkPointItem_%d_isEnabled", level);
}

}  // namespace

CheckPointItem* CheckPointItem::create(int level) {
    auto* item = new CheckPointItem();
    if (!item->initWithIdx(level)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

int CheckPointItem::storedStars(int level) {
    const std::string key = stage::format("checkPointItem_%d_starCount", level);
    return std::clamp(stage::UserDefault::getInstance()->getIntegerForKey(key.c_str(), 0), 0, 3);
}

bool CheckPointItem::initWithIdx(int level) {
    // Without the frame picture a plain sprite stands in, so the tile fails only if that fails
    // too.
    if (!init("cpo_frame.png") && !init()) return false;
    itemIdx = level;
    isEnabled = false;
    refreshContent();
    return true;
}

void CheckPointItem::refreshContent() {
    const stage::Size size = getContentSize();
    stage::Sprite* bar = pictureOrEmpty("cpo_starbg.png");
    bar->setPosition(size.width * 0.5f, size.height + 20);
    addChild(bar, 1);
    const int stars = storedStars(itemIdx);
    for (int i = 0; i < stars; ++i) {
        stage::Sprite* star = pictureOrEmpty("cpo_star.png");
        star->setPosition(kStars[i].at);
        star->setScale(kStars[i].scale);
        star->setRotation(kStars[i].rotation);
        bar->addChild(star);
    }
    stage::Sprite* title = pictureOrEmpty(stage::format("cpo_tm_%i.png", itemIdx));
    title->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(title, 2);
    if (stars > 0) {
        isEnabled = true;
        return;
    }
    stage::Sprite* mask = pictureOrEmpty("cpo_grayMask.png");
    mask->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(mask, 3, kMaskTag);
}

int CheckPointItem::enableNextLvl() {
    auto* store = stage::UserDefault::getInstance();
    const std::string key = enabledKey(itemIdx);
    // Level 0 has no unlock effect, and a level whose flag is set has had its own; both open at
    // once below and return 0.
    if (itemIdx > 0 && !store->getBoolForKey(key.c_str(), false)) {
        // Stored before the effect starts, so leaving midway does not bring the effect back next
        // time.
        store->setBoolForKey(key.c_str(), true);
        store->flush();
        stopAllActions();
        // The effect starts at 0.5 s and the mask goes at 1 s; until then isEnabled stays false.
        // runTip comes last because it stops the tile's actions, this sequence among them.
        runAction(stage::Sequence::create(
            stage::DelayTime::create(kEffectDelay), stage::CallFunc::create([this] { effect(); }),
            stage::DelayTime::create(kEffectDelay), stage::CallFunc::create([this] {
                removeMask();
                runTip();
            })));
        // Pages count from 1: level 7 gives 7 / 6 + 1 = 2.
        return itemIdx / kPerPage + 1;
    }
    removeMask();
    runTip();
    return 0;
}

void CheckPointItem::removeMask() {
    removeChildByTag(kMaskTag);
    isEnabled = true;
}

void CheckPointItem::runTip() {
    stopAllActions();
    runAction(stage::RepeatForever::create(
        stage::Sequence::create(stage::ScaleTo::create(kPulseSeconds, kPulseScale),
                                stage::ScaleTo::create(kPulseSeconds, 1.0f))));
}

void CheckPointItem::effect() {
    if (stage::ParticleSystem* sparkle = stage::ParticleSystem::create("lvlLock.plist")) {
        sparkle->setAutoRemoveOnFinish(true);
        const stage::Size size = getContentSize();
        sparkle->setPosition(size.width * 0.5f, size.height * 0.5f);
        addChild(sparkle, kEffectZ);
    }
    KPAudio::sound.play("Common:unlock");
}

void CheckPointItem::setSel(bool on) {
    const stage::Color3B colour =
        on ? stage::Color3B{200, 200, 200} : stage::Color3B{255, 255, 255};
    setColor(colour);
    for (stage::Node* child : getChildren()) child->setColor(colour);
}
