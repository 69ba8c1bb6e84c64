#include "game/play/GuideHander.h"

#include "engine/io/UserDefault.h"

void GuideHander::setPlayed(bool copyMode) {
    stage::UserDefault* store = stage::UserDefault::getInstance();
    store->setBoolForKey(copyMode ? "GuideHander_isPlayedCopyMode" : "GuideHander_isPlayedFreeMode",
                         true);
    store->flush();
}
