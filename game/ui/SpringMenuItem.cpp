#include "game/ui/SpringMenuItem.h"

#include "engine/action/Actions.h"
#include "game/sound/KPAudio.h"
#include "game/ui/ActionEffects.h"
#include "game/ui/SystemTime.h"

double SpringMenuItem::lastActivationTime = 0;

SpringMenuItem* SpringMenuItem::createSpringMenuItem(stage::Node* normal, Callback callback,
                                                     bool scaleOnPress, double minInterval,
                                                     bool clickSound) {
    auto* item = new SpringMenuItem();
    if (!item->init(normal, nullptr, nullptr, std::move(callback))) {
        delete item;
        return nullptr;
    }
    item->menuSlot = 0;
    item->scaleOnPress = scaleOnPress;
    item->minInterval = minInterval;
    item->clickSound = clickSound;
    item->autorelease();
    return item;
}

void SpringMenuItem::selected() {
    MenuItemSprite::selected();
    if (onPress) onPress();
    if (scaleOnPress)
        runAction(stage::ScaleTo::create(0.1f, 0.9f));
    else
        tint(stage::Color3B{200, 200, 200});
}

void SpringMenuItem::unselected() {
    MenuItemSprite::unselected();
    if (scaleOnPress)
        runAction(stage::ScaleTo::create(0.1f, 1.0f));
    else
        tint(stage::Color3B{255, 255, 255});
}

void SpringMenuItem::activate() {
    const double now = getSystemTime();
    const bool accepted = secondsBetween(lastActivationTime, now) >= minInterval;
    // The interval counts from the latest attempt, refused ones included.
    lastActivationTime = now;
    if (!accepted) return;
    // Keep the item alive: the callback may remove it (a screen leaving).
    retain();
    MenuItemSprite::activate();
    // A callback that took the item off the screen leaves nothing to wobble (an
    // action on a node that never runs again would keep it alive).
    if (scaleOnPress && isRunning()) runAction(ActionEffects::jellyEffect(0.4f, 0));
    if (clickSound) KPAudio::sound.play("Common:button02");
    release();
}

void SpringMenuItem::tint(const stage::Color3B& color) {
    setColor(color);
    if (stage::Node* image = getNormalImage())
        for (stage::Node* child : image->getChildren()) child->setColor(color);
}
