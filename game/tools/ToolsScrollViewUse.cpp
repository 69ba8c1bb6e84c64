// What the tools do, as far as the shelf itself is concerned: a hand tool is
// picked up (the strip slides away) and follows the finger while the piece
// under its tip blinks; a dye stroke paints until the finger lifts; the
// panel's choices and drag-outs dress the princess. The hand tools' drop and
// flight back are in HandToolUse.cpp; what each tool does is in ToolKinds.

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "game/model/ModelSprite.h"
#include "game/sound/KPAudio.h"
#include "game/tools/ToolDetailDrag.h"
#include "game/tools/ToolDetailsView.h"
#include "game/tools/ToolIconSprite.h"
#include "game/tools/ToolKinds.h"
#include "game/tools/ToolsScrollView.h"

namespace {

// Values compared with the model's getPenMode. The spray sound starts once per stroke and is
// stopped at its end, while the wipe is played again for each recorded segment.
constexpr int kSprayMode = 2;
constexpr int kPenMode = 1;

}  // namespace

void ToolsScrollView::dragToolBegin(const stage::Point& p) {
    KPAudio::sound.play("Common:touch");
    if (curIcon) {
        // The icon must be on the model before dragToolMove runs, because that call converts the
        // position to the parent's space and updates the hair selection only when the parent is
        // the model.
        moveIconInto(model, kToolZ);
        dragToolMove(p);
        curIcon->stopAllActions();
        curIcon->setRotation(0);
        curIcon->changeShadowStatus(false);
    }
    setUIShow(false);
    // From here touchBegan refuses new touches, and a touch that began on the shelf moves the tool
    // instead of the strip.
    dragging = true;
}

void ToolsScrollView::dragToolMove(const stage::Point& p) {
    if (!curIcon || !curIcon->getParent()) return;
    // The tool hovers a quarter of its height above the finger.
    const stage::Point above = p + stage::Point{0, curIcon->getBoundingBox().size.height * 0.25f};
    // The finger's point is in world space, while a node's position is relative to its parent.
    curIcon->setPosition(curIcon->getParent()->convertToNodeSpace(above));
    const HandToolSpec* tool = handToolSpec(curIcon->getToolType());
    if (model && tool && curIcon->getParent() == model)
        model->updateSelHair(curIcon->getTouchPs(), tool->includeMagicBangs);
}

// Ends the drag state only: the icon's parent and the strip stay as they are.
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
        // Either tag may be absent, since the scissors use one piece and the clamp two.
        if (stage::Node* piece = model->getChildByTag(tag)) {
            piece->stopAllActions();
            piece->setVisible(false);
        }
    }
}

void ToolsScrollView::dyeStrokeBegin(const stage::Point& p) {
    // The strip is hidden even without a model, and dyeStrokeEnd shows it again before its own
    // model check, so the two stay paired.
    setUIShow(false);
    if (!model) return;
    model->showOrHiddenPen(true, p);
    if (model->getPenMode() == kSprayMode) KPAudio::sound.play("Common:spray");
    // A touch that never moves has no segment, so a one-unit diagonal is recorded to leave a mark:
    // at (50, 80) it runs from (51, 81) to (50, 80).
    model->recordBrush(p + stage::Point{1, 1}, p);
    if (model->getPenMode() == kPenMode) KPAudio::sound.play("Common:wipe");
}

void ToolsScrollView::dyeStrokeMove(const stage::Point& from, const stage::Point& to) {
    if (!model) return;
    model->recordBrush(from, to);
    if (model->getPenMode() == kPenMode) KPAudio::sound.play("Common:wipe");
}

void ToolsScrollView::dyeStrokeEnd() {
    setUIShow(true);
    if (!model) return;
    model->showOrHiddenPen(false, {0, 0});
    if (model->getPenMode() == kSprayMode) KPAudio::sound.stopAll();
}

void ToolsScrollView::playRandSoundWithSeledCount(bool isColour) {
    // From 0 the count goes to 1, then 2, and the third call resets it and plays. Colour and other
    // choices share the count, so two colours followed by a headdress play "Random:003".
    if (selectCount + 1 > 2) {
        selectCount = 0;
        KPAudio::sound.play(isColour ? "Random:002" : "Random:003");
    } else {
        ++selectCount;
    }
}

void ToolsScrollView::callBackForTDVClicked(ToolsType type, int idx, const stage::Color3B& colour) {
    const ChoiceSpec* tool = choiceSpec(type);
    if (!tool) return;
    // The index is checked before apply, so an unknown variant changes nothing, plays no sound and
    // does not arm the pen.
    if (idx < 0 || idx >= choiceCount(type)) {
        stage::log("ToolsScrollView: tool %d has no variant %d", static_cast<int>(type), idx);
        return;
    }
    if (model) tool->apply(*model, idx, colour);
    // Arms painting for touches outside the strip; removeToolDetail disarms it.
    if (type == ToolsTypePen || type == ToolsTypeSpray) penMode = true;
    // Index 0 counts towards praise only for tools with praiseAtZero; higher indices count
    // whenever the tool has a praise kind.
    if (tool->praise != ChoicePraise::None && (idx > 0 || tool->praiseAtZero))
        playRandSoundWithSeledCount(tool->praise == ChoicePraise::Colour);
    KPAudio::sound.play(idx > 0 ? tool->otherSound : tool->sound);
}

void ToolsScrollView::callBackForTDVStart(ToolsType type, int) {
    // callBackForTDVDragEnd brings the strip back, whether or not the headdress landed.
    if (type == ToolsTypeHeaddress) setUIShow(false);
}

stage::Point ToolsScrollView::modelPointOf(const stage::Point& world) const {
    return model ? model->convertToNodeSpace(world) : world;
}

bool ToolsScrollView::onModelBox(const stage::Point& world) const {
    if (!model) return false;
    const stage::Node* parent = model->getParent();
    // A bounding box is in the parent's space, so the point is converted there and not to the
    // model's own space.
    const stage::Point inParent = parent ? parent->convertToNodeSpace(world) : world;
    return model->getBoundingBox().containsPoint(inParent);
}

void ToolsScrollView::callBackForTDVDraging(ToolDetailDrag* drag, const stage::Point&,
                                            const stage::Point&) {
    if (!drag || !model) return;
    const stage::Node* parent = drag->getParent();
    const stage::Point c = drag->getBoundingBox().center();
    const stage::Point world = parent ? parent->convertToWorldSpace(c) : c;
    // These are the same tests as in callBackForTDVDragEnd, so full opacity tells the player that
    // letting go here would land. A headdress needs hair beneath it; other pieces need only the
    // model's box.
    const bool lands = drag->getToolType() == ToolsTypeHeaddress
                           ? model->isInHairByPoint(modelPointOf(world))
                           : onModelBox(world);
    drag->setOpacity(lands ? 255 : 125);
}

void ToolsScrollView::callBackForTDVDragEnd(ToolsType type, int idx, const stage::Rect& rect) {
    // The rectangle is in the panel's space.
    const stage::Node* panel = detailView ? static_cast<stage::Node*>(detailView) : this;
    const stage::Point world = panel->convertToWorldSpace(rect.center());
    // A headdress is handled apart because it needs the drop point, which callBackForTDVClicked
    // does not take.
    if (type == ToolsTypeHeaddress) {
        const stage::Point at = modelPointOf(world);
        if (model && model->isInHairByPoint(at)) {
            if (idx >= 0 && idx < choiceCount(type)) {
                model->addHeaddressIdx(idx, at);
                playRandSoundWithSeledCount(false);
                KPAudio::sound.play("Common:choose_02");
            } else {
                stage::log("ToolsScrollView: no headdress %d", idx);
            }
        }
        setUIShow(true);
        return;
    }
    // Other pieces take the same path as a tap on the panel, including its index check, with white
    // as the colour.
    if (onModelBox(world)) callBackForTDVClicked(type, idx, stage::Color3B::white());
}
