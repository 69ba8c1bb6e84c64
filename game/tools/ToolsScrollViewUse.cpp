// What the tools do, as far as the shelf itself is concerned: a hand tool is
// picked up (the strip slides away), follows the finger and flies back raised;
// a dye stroke slides the strip away until the finger lifts; the panel's pen
// and spray choices arm the dye pen; a headdress drag clears the strip out of
// the way. The changes to the princess join these steps where they happen.

#include "engine/action/Actions.h"
#include "game/model/ModelSprite.h"
#include "game/sound/KPAudio.h"
#include "game/tools/ToolIconSprite.h"
#include "game/tools/ToolsScrollView.h"

namespace {

constexpr float kFlyBackSeconds = 0.5f;

}  // namespace

void ToolsScrollView::dragToolBegin(const stage::Point& p) {
    KPAudio::sound.play("Common:touch");
    if (curIcon) {
        curIcon->stopAllActions();
        curIcon->setRotation(0);
        curIcon->changeShadowStatus(false);
    }
    dragToolMove(p);
    setUIShow(false);
    dragging = true;
}

void ToolsScrollView::dragToolMove(const stage::Point& p) {
    if (!curIcon || !curIcon->getParent()) return;
    // The tool hovers a quarter of its height above the finger.
    const stage::Point above = p + stage::Point{0, curIcon->getBoundingBox().size.height * 0.25f};
    curIcon->setPosition(curIcon->getParent()->convertToNodeSpace(above));
}

void ToolsScrollView::dragToolEnd() {
    targetHair = nullptr;
    resetDragTool();
}

void ToolsScrollView::resetDragTool() {
    KPAudio::sound.stopAll();
    if (curIcon) {
        curIcon->stopAllActions();
        curIcon->runAction(stage::Sequence::create(
            stage::MoveTo::create(kFlyBackSeconds, curIcon->getSelOrginPs()),
            stage::CallFunc::create(this, &ToolsScrollView::NoDraging)));
    } else {
        NoDraging();
    }
    setUIShow(true);
    adjustScrollView(0, false);
}

void ToolsScrollView::NoDraging() {
    if (curIcon) {
        curIcon->stopAllActions();
        curIcon->setRotation(0);
    }
    dragging = false;
}

void ToolsScrollView::cancleSelToolAction() {
    if (!curIcon) return;
    curIcon->stopAllActions();
    curIcon->setVisible(false);
    if (!model) return;
    // The scissors and the clamp's jaws are stopped too: left running, their
    // sounds would start over the celebration or the result.
    for (int tag : {kToolAnimationTag, kToolFrontJawTag}) {
        if (stage::Node* piece = model->getChildByTag(tag)) {
            piece->stopAllActions();
            piece->setVisible(false);
        }
    }
}

void ToolsScrollView::dyeStrokeBegin(const stage::Point&) {
    setUIShow(false);
}

void ToolsScrollView::dyeStrokeMove(const stage::Point&, const stage::Point&) {}

void ToolsScrollView::dyeStrokeEnd() {
    setUIShow(true);
}

void ToolsScrollView::callBackForTDVClicked(ToolsType type, int, const stage::Color3B&) {
    if (type == ToolsTypePen || type == ToolsTypeSpray) penMode = true;
}

void ToolsScrollView::callBackForTDVStart(ToolsType type, int) {
    if (type == ToolsTypeHeaddress) setUIShow(false);
}

void ToolsScrollView::callBackForTDVDraging(ToolDetailDrag*, const stage::Point&,
                                            const stage::Point&) {}

void ToolsScrollView::callBackForTDVDragEnd(ToolsType type, int, const stage::Rect&) {
    if (type == ToolsTypeHeaddress) setUIShow(true);
}
