// A hand tool's drop: the animation of its kind on the touched piece, the
// change once the animation is over, and the flight back to the shelf.

#include "engine/action/Actions.h"
#include "engine/fx/Armature.h"
#include "engine/fx/ArmatureAnimation.h"
#include "engine/fx/ArmatureDataManager.h"
#include "engine/fx/ParticleSystem.h"
#include "game/model/HairSprite.h"
#include "game/model/ModelSprite.h"
#include "game/sound/KPAudio.h"
#include "game/tools/ToolIconSprite.h"
#include "game/tools/ToolKinds.h"
#include "game/tools/ToolsScrollView.h"

namespace {

constexpr float kReachSeconds = 0.25f;
// Not kSlideSeconds: inside the shelf's own functions its 0.1 s would hide it.
constexpr float kCrossSeconds = 0.8f;
// Equals the front jaw's 0.1 s closing turn plus its 0.25 s opening turn, so the icon and both
// jaws start down together 0.6 s after the drop. Change it together with those two times.
constexpr float kClampWait = 0.35f;
constexpr float kFlyBackSeconds = 0.5f;
// Subtracted from the piece's y, so the icon stops 180 units below the piece's position.
constexpr float kBottleAbove = 180;
constexpr float kRockDegrees = 30;
// Used twice for the first clamp: as the hop itself and added to the end point of the slide.
// MoveTo takes an absolute target, so without the second use the jaw would drift back to the
// unshifted line on its way down.
const stage::Point kType4JawShift{-7, -15};

// How far below a piece's top edge the stylers start, by the piece's level.
float stylerStartDrop(const HairSprite* piece) {
    // A level outside these three gives 0, so the styler starts right at the top edge.
    switch (piece->hairLevel) {
        case HairLevelBottom:
            return 125;
        case HairLevelMiddle:
            return 150;
        case HairLevelTop:
            return 190;
        default:
            return 0;
    }
}

stage::Color4F withAlpha(stage::Color4F c, float a) {
    c.a = a;
    return c;
}

}  // namespace

// Changes the icon's parent without a visible jump: its position is taken to world space through
// the old parent and back through the new one. Does nothing without an icon or a parent, or when
// the icon is already there.
void ToolsScrollView::moveIconInto(stage::Node* parent, int z) {
    if (!curIcon || !parent || curIcon->getParent() == parent) return;
    // Removal drops the old parent's reference, which may be the last one; this one keeps the icon
    // alive until the new parent holds it.
    stage::RefPtr<ToolIconSprite> keep(curIcon);
    stage::Node* from = curIcon->getParent();
    const stage::Point world =
        from ? from->convertToWorldSpace(curIcon->getPosition()) : curIcon->getPosition();
    curIcon->removeFromParentAndCleanup(false);
    parent->addChild(curIcon, z);
    curIcon->setPosition(parent->convertToNodeSpace(world));
}

// Starts the animation for the dropped tool's kind; the piece itself is not changed here. Each run
// function ends its icon sequence in resetDragTool, which applies the change to targetHair. A drop
// without a piece or a known tool goes there directly with targetHair null, so the icon just flies
// back.
void ToolsScrollView::dragToolEnd() {
    targetHair = nullptr;
    HairSprite* piece = model ? model->getSelectedHair() : nullptr;
    const HandToolSpec* tool = curIcon ? handToolSpec(curIcon->getToolType()) : nullptr;
    if (!piece || !tool) {
        if (model) model->clearSelHair();
        resetDragTool();
        return;
    }
    // Set before the switch, because the run functions read it, and kept until resetDragTool
    // clears it.
    targetHair = piece;
    model->clearSelHair();
    ++applyCount;
    const stage::Rect r = piece->getBoundingBox();
    // For the clamp and the comb only. A bottom-level piece whose box ends at y 500 gives 500 -
    // 125 = 375.
    const float top = r.getMaxY() - stylerStartDrop(piece);
    switch (tool->kind) {
        case HandToolKind::Cut:
            runScissors(r);
            break;
        case HandToolKind::Grow:
            runGrowth();
            break;
        case HandToolKind::Clamp:
            runClamp(r, top);
            break;
        case HandToolKind::Comb:
            runComb(r, top);
            break;
    }
}

void ToolsScrollView::runScissors(const stage::Rect& r) {
    const float y = targetHair->getCutedHairMinY();
    const stage::Point right{r.getMaxX(), y}, left{r.getMinX(), y};
    curIcon->stopAllActions();
    // The hidden icon makes the same trip as the scissors armature, 0.25 s to the right edge and
    // 0.8 s across. It therefore vanishes where the scissors appear and shows again on the left,
    // after 1.05 s, as they are removed.
    curIcon->runAction(
        stage::Sequence::create(stage::MoveTo::create(kReachSeconds, right), stage::Hide::create(),
                                stage::MoveTo::create(kCrossSeconds, left), stage::Show::create(),
                                stage::CallFunc::create(this, &ToolsScrollView::resetDragTool)));

    stage::ArmatureDataManager::getInstance()->addArmatureFileInfo("scissor.ExportJson");
    stage::Armature* scissors = stage::Armature::create("scissor");
    if (!scissors) return;  // logged; the icon still cuts
    scissors->setAnchorPoint({0.5f, 0.5f});
    scissors->setPosition(right);
    // Stays hidden until the icon has reached the right edge.
    scissors->setVisible(false);
    scissors->getAnimation()->playWithIndex(0);
    model->addChild(scissors, kToolZ, kToolAnimationTag);
    if (auto* hair = stage::ParticleSystem::create("cutedhair.plist")) {
        const stage::Color4F colour =
            model->getTouchPsInHairColor(curIcon->getTouchPs(), targetHair);
        hair->setStartColor(colour);
        hair->setEndColor(withAlpha(colour, 0.5f));
        const stage::Size size = scissors->getContentSize();
        hair->setPosition(size.width * 0.25f, -size.height * 0.5f);
        // As a child of the scissors, the falling hair moves along with them.
        scissors->addChild(hair, 1);
    }
    scissors->runAction(stage::Sequence::create(
        stage::DelayTime::create(kReachSeconds), stage::Show::create(),
        stage::CallFunc::create(this, &ToolsScrollView::playScissorsSound),
        stage::MoveTo::create(kCrossSeconds, left), stage::RemoveSelf::create()));
}

void ToolsScrollView::runGrowth() {
    const float angle = targetHair->isRight ? kRockDegrees : -kRockDegrees;
    const stage::Point spot = targetHair->getPosition() - stage::Point{0, kBottleAbove};
    // The callback works on the icon that runs this sequence, even if curIcon has changed by then.
    ToolIconSprite* icon = curIcon;
    curIcon->stopAllActions();
    // One move and four turns of 0.25 s each: the icon rocks twice to the side and back, and the
    // change follows after 1.25 s.
    curIcon->runAction(stage::Sequence::create(
        stage::MoveTo::create(kReachSeconds, spot),
        stage::CallFunc::create([this, icon] { playGrowEffect(icon); }),
        stage::RotateTo::create(kReachSeconds, angle), stage::RotateTo::create(kReachSeconds, 0),
        stage::RotateTo::create(kReachSeconds, angle), stage::RotateTo::create(kReachSeconds, 0),
        stage::CallFunc::create(this, &ToolsScrollView::resetDragTool)));
}

void ToolsScrollView::playGrowEffect(stage::Node* node) {
    if (node) {
        if (auto* drops = stage::ParticleSystem::create("growedHair.plist")) {
            // No pointer to the particles is kept, so they have to remove themselves when done.
            drops->setAutoRemoveOnFinish(true);
            const stage::Size size = node->getContentSize();
            drops->setPosition(size.width * 0.5f, size.height * 0.5f + 60);
            drops->setRotation(targetHair && targetHair->isRight ? 180 : 0);
            node->addChild(drops, -10);
        }
    }
    KPAudio::sound.play("Common:pilatory");
}

// Draws the clamp as two jaws around the piece, the back one a z step below it and the front one a
// step above, while the real icon travels hidden. All three need 0.25 + 0.35 + 0.8 = 1.4 s, so the
// icon reappears at the bottom as the jaws go.
void ToolsScrollView::runClamp(const stage::Rect& r, float top) {
    const float x = targetHair->isRight ? r.getMaxX() : r.getMidX();
    const stage::Point p1{x, top}, p2{x, r.getMinY()};
    const int z = targetHair->getZOrder();
    curIcon->stopAllActions();
    curIcon->runAction(stage::Sequence::create(
        stage::Hide::create(), stage::MoveTo::create(kReachSeconds, p1),
        stage::DelayTime::create(kClampWait), stage::MoveTo::create(kCrossSeconds, p2),
        stage::Show::create(), stage::CallFunc::create(this, &ToolsScrollView::resetDragTool)));

    if (stage::Sprite* back = curIcon->getActionJoint(false)) {
        back->setPosition(curIcon->getPosition());
        model->addChild(back, z - 1, kToolAnimationTag);
        back->runAction(stage::Sequence::create(
            stage::MoveTo::create(kReachSeconds, p1), stage::DelayTime::create(kClampWait),
            stage::MoveTo::create(kCrossSeconds, p2), stage::RemoveSelf::create()));
    }
    stage::Sprite* front = curIcon->getActionJoint(true);
    // Without a front jaw the sound is skipped too, but the icon's sequence is already running and
    // still ends in resetDragTool.
    if (!front) return;
    front->setPosition(curIcon->getBoundingBox().center());
    model->addChild(front, z + 1, kToolFrontJawTag);
    // The first clamp's jaw closes flat and opens with a small hop aside.
    const bool first = curIcon->getToolType() == ToolsTypeClamp1;
    stage::FiniteTimeAction* open = stage::RotateTo::create(kReachSeconds, -13);
    if (first)
        open = stage::Spawn::create(open, stage::MoveBy::create(kReachSeconds, kType4JawShift));
    front->runAction(stage::Sequence::create(
        stage::MoveTo::create(kReachSeconds, p1), stage::RotateTo::create(0.1f, first ? 0.01f : 5),
        stage::CallFunc::create(this, &ToolsScrollView::playStraightenerSound), open,
        stage::MoveTo::create(kCrossSeconds, first ? p2 + kType4JawShift : p2),
        stage::RemoveSelf::create()));
}

void ToolsScrollView::runComb(const stage::Rect& r, float top) {
    // The icon itself does the combing in view, so it is raised just above the piece; it must
    // already be a child of the model.
    model->reorderChild(curIcon, targetHair->getZOrder() + 1);
    curIcon->stopAllActions();
    curIcon->runAction(
        stage::Sequence::create(stage::MoveTo::create(kReachSeconds, {r.getMidX(), top}),
                                stage::CallFunc::create(this, &ToolsScrollView::playCombSound),
                                stage::MoveTo::create(kCrossSeconds, {r.getMidX(), r.getMinY()}),
                                stage::CallFunc::create(this, &ToolsScrollView::resetDragTool)));
}

void ToolsScrollView::playScissorsSound() {
    KPAudio::sound.play("Common:scissors");
}

void ToolsScrollView::playCombSound() {
    KPAudio::sound.play("Copymode:005");
}

void ToolsScrollView::playStraightenerSound() {
    KPAudio::sound.play("Common:straightener02");
}

// The common end of a drop, reached from the last step of each icon sequence or directly from a
// failed drop. It applies the change, then sends the icon home.
void ToolsScrollView::resetDragTool() {
    // Comes first, so that it ends the tool's sound but not the one started below.
    KPAudio::sound.stopAll();
    // Drops on a piece are counted in dragToolEnd: the third brings the count to 3, plays the
    // extra sound and starts again from 0.
    if (applyCount > 2) {
        applyCount = 0;
        KPAudio::sound.play("Random:001");
    }
    // Needs targetHair and the icon's tool type, so it has to run before the target is cleared on
    // the next line; clearing it keeps a later reset from applying the change again.
    if (targetHair && model && curIcon) applyHandTool(*model, curIcon->getToolType(), targetHair);
    targetHair = nullptr;
    if (curIcon) {
        // The flight's target is a place in the shelf's container, so the icon must be its child
        // before the move starts.
        moveIconInto(container, 0);
        curIcon->stopAllActions();
        curIcon->runAction(stage::Sequence::create(
            stage::MoveTo::create(kFlyBackSeconds, curIcon->getSelOrginPs()),
            stage::CallFunc::create(this, &ToolsScrollView::NoDraging)));
    } else {
        // With no icon there is no flight to wait for, so the drag ends at once.
        NoDraging();
    }
    setUIShow(true);
    adjustScrollView(0, false);
}
