// ModelSprite: the headdresses put on her hair, and taken off again.
#include <cstdlib>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "game/model/HeadDressSprite.h"
#include "game/model/ModelSprite.h"

using stage::Point;

namespace {

// The tip lies above the ornaments, so a headdress cannot cover it.
constexpr int kHeaddressZ = 300;
constexpr int kHeaddressTipZ = 800;

}  // namespace

// --- headdresses -------------------------------------------------------------------

void ModelSprite::addHeaddressIdx(int headdressIdx, const Point& point) {
    // The marker value stands for "no spot given" and is swapped for a random one: x is 90..348
    // and y is 780..860. A first draw of 300, for example, gives 300 % 259 = 41 and so x = 131.
    Point at = point;
    if (point == kHeaddressMarker) {
        const auto r1 = static_cast<unsigned>(lrand48());
        const auto r2 = static_cast<unsigned>(lrand48());
        at = Point(static_cast<float>(90 + r1 % 259), static_cast<float>(780 + r2 % 81));
    }
    HeadDressSprite* headdress = HeadDressSprite::create(headdressIdx);
    if (!headdress) {
        stage::log("ModelSprite: no headdress %d", headdressIdx);
        return;
    }
    headdress->setPosition(at);
    addChild(headdress, kHeaddressZ);

    // The list is made with the first headdress and retained because later calls go on using it.
    // The tip is made in the same branch, so headdresses added while the list exists bring no new
    // one.
    if (!headdressArray) {
        headdressArray = stage::Array::createWithCapacity(kMaxHeaddresses);
        headdressArray->retain();
        headdressTip = stage::Sprite::create("mosp_hdTip.png");
        if (headdressTip) {
            headdressTip->setAnchorPoint(Point(0, 1));
            headdressTip->setPosition(at);
            addChild(headdressTip, kHeaddressTipZ);
            // The tip waits half a second, swings left, right and left again, and removes itself
            // after 3.5 seconds unless a touch has done so earlier.
            headdressTip->runAction(stage::Sequence::create(
                stage::DelayTime::create(0.5f), stage::MoveBy::create(0.5f, Point(-50, 0)),
                stage::MoveBy::create(1, Point(100, 0)), stage::MoveBy::create(1, Point(-100, 0)),
                stage::CallFunc::create([this] { removeHdTouchTip(); })));
        }
    }
    // At the limit the oldest, at index 0, leaves the list before the new one is appended, so the
    // count stays within kMaxHeaddresses.
    if (headdressArray->count() >= kMaxHeaddresses)
        removeHeadDress(headdressArray->at<HeadDressSprite>(0));
    headdressArray->addObject(headdress);
}

HeadDressSprite* ModelSprite::getTouchedHeaddress(const Point& point) {
    if (!headdressArray) return nullptr;
    // New headdresses are appended, so walking backwards finds the newest first where several
    // overlap.
    for (size_t i = headdressArray->count(); i-- > 0;) {
        auto* headdress = headdressArray->at<HeadDressSprite>(i);
        if (headdress->getBoundingBox().containsPoint(point)) {
            removeHdTouchTip();
            return headdress;
        }
    }
    return nullptr;
}

void ModelSprite::removeHeadDress(HeadDressSprite* headdress) {
    if (!headdress) return;
    // Out of the list at once: a fading ornament no longer counts.
    if (headdressArray) headdressArray->removeObject(headdress);
    // Older actions must stop before the fade starts; stopping them afterwards would end the fade
    // too, and the ornament would never be removed.
    headdress->stopAllActions();
    headdress->runAction(
        stage::Sequence::create(stage::FadeTo::create(0.5f, 0), stage::RemoveSelf::create(true)));
}

void ModelSprite::checkAndRemoveHeadDress() {
    if (!headdressArray) return;
    // removeHeadDress() shortens headdressArray, so the candidates are copied first and the loop
    // below does not walk a changing list.
    std::vector<HeadDressSprite*> newestFirst;
    for (size_t i = headdressArray->count(); i-- > 0;)
        newestFirst.push_back(headdressArray->at<HeadDressSprite>(i));
    for (HeadDressSprite* headdress : newestFirst)
        if (!isInHairBySprite(headdress)) removeHeadDress(headdress);
}

void ModelSprite::removeHdTouchTip() {
    // Both a touch and the end of the tip's own animation come here; the null pointer makes the
    // later call do nothing.
    if (!headdressTip) return;
    headdressTip->removeFromParentAndCleanup(true);
    headdressTip = nullptr;
}
