/*
 * Reads and writes three values in the user-default store, with no state of its own. The two
 * played flags decide what setGuideIdx picks, so setPlayed has to be called before the hint can
 * move on.
 */
#include "game/play/GuideHander.h"

#include "engine/io/UserDefault.h"

namespace {

constexpr const char* kTipIdxKey = "GuideHander_tip_idx";
constexpr const char* kCopyModeKey = "GuideHander_isPlayedCopyMode";
constexpr const char* kFreeModeKey = "GuideHander_isPlayedFreeMode";

}  // namespace

int GuideHander::getGuideIdx() {
    return stage::UserDefault::getInstance()->getIntegerForKey(kTipIdxKey, 0);
}

bool GuideHander::isPlayed(bool copyMode) {
    return stage::UserDefault::getInstance()->getBoolForKey(copyMode ? kCopyModeKey : kFreeModeKey,
                                                            false);
}

// The argument counts only once both modes were opened. Then 4 gives 1, and -1 gives 2, since -1 %
// 3 is -1 and adding 3 makes it positive.
int GuideHander::setGuideIdx(int idx) {
    int next = 0;
    if (!isPlayed(true))
        next = 0;
    else if (!isPlayed(false))
        next = 1;
    else
        // A negative argument still lands on one of the three buttons.
        next = ((idx % 3) + 3) % 3;
    stage::UserDefault* store = stage::UserDefault::getInstance();
    store->setIntegerForKey(kTipIdxKey, next);
    store->flush();
    return next;
}

void GuideHander::setPlayed(bool copyMode) {
    stage::UserDefault* store = stage::UserDefault::getInstance();
    store->setBoolForKey(copyMode ? kCopyModeKey : kFreeModeKey, true);
    store->flush();
}
