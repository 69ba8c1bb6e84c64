/*
 * Polls the callback slot from the director's scheduler and carries out what it finds on the main
 * thread. start() registers a repeating callback, onTimer() empties the slot, and act() turns each
 * item into a texture purge, a notification, a bridge action or a call to the recorded receiver.
 * The object must outlive its schedule, so the destructor removes it.
 */
#include "game/bridge/ZKUtilsTimer.h"

#include "engine/base/String.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scheduler.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "game/bridge/ZKCallbackSlot.h"
#include "game/bridge/ZKUtils.h"

namespace {

// Together with the object's address this identifies the schedule, so start() and the destructor
// must use the same key.
constexpr const char* kKey = "ZKUtilsTimer";

void act(const ZKCallbackSlot::Item& item) {
    switch (item.kind) {
        case ZKCallbackSlot::Kind::Purge:
            stage::TextureCache::getInstance()->removeUnusedTextures();
            break;
        case ZKCallbackSlot::Kind::Notify:
            stage::NotificationCenter::getInstance()->postNotification(
                item.value, stage::String::create(item.payload));
            break;
        case ZKCallbackSlot::Kind::Handled:
            ZKUtils::handleActionCallback(item.action);
            break;
        case ZKCallbackSlot::Kind::Answer:
            // With no receiver recorded the answer is dropped.
            if (last_callback_target && last_callback_selector)
                (last_callback_target->*last_callback_selector)(item.tag, item.value.c_str());
            break;
    }
}

}  // namespace

ZKUtilsTimer::~ZKUtilsTimer() {
    // The scheduled lambda captures this, so it must not stay registered once the object is gone.
    stage::Director::getInstance()->getScheduler()->unschedule(this, kKey);
}

void ZKUtilsTimer::start() {
    stage::Scheduler* scheduler = stage::Director::getInstance()->getScheduler();
    if (scheduler->isScheduled(this, kKey)) return;
    scheduler->schedule([this](float dt) { onTimer(dt); }, this, kKey, 0,
                        stage::Scheduler::kRepeatForever, 0, false);
}

void ZKUtilsTimer::onTimer(float /*dt*/) {
    ZKCallbackSlot& slot = ZKCallbackSlot::instance();
    // Skips taking the list on the many frames when nothing waits.
    if (!slot.hasWork()) return;
    for (const ZKCallbackSlot::Item& item : slot.takeAll()) act(item);
}
