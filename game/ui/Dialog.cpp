/*
 * Holds a dialog's pop-in back for a few frames while its pictures upload, and plays the closing
 * animation. popIn() builds the action, hides the dialog and schedules waitForPictures(), which
 * runs the action once enough frames have passed. closing_ links the two ends: set during the
 * wait, it makes the pop-in be dropped.
 */
#include "game/ui/Dialog.h"

#include <vector>

#include "engine/action/Actions.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace {
const char* const kPicturesKey = "Dialog.pictures";
}

bool Dialog::initDialog() {
    if (!LayerColor::init(stage::Color4B{0, 0, 0, kDimming})) return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void Dialog::popIn(std::initializer_list<stage::FiniteTimeAction*> then) {
    setScale(kPopScale);
    std::vector<stage::FiniteTimeAction*> steps{stage::ScaleTo::create(kPopSeconds, 1.0f)};
    steps.insert(steps.end(), then.begin(), then.end());
    // pop_ keeps a reference because the action must outlive this call and wait for a later frame.
    pop_ = steps.size() == 1 ? steps.front() : stage::Sequence::create(steps);
    setVisible(false);
    poppedAt_ = stage::Director::getInstance()->getTotalFrames();
    schedule([this](float) { waitForPictures(); }, kPicturesKey);
}

void Dialog::waitForPictures() {
    // Counted in the Director's frames: the first call may come in the frame
    // that built the dialog (which has done enough) or in the next.
    const unsigned long frame = stage::Director::getInstance()->getTotalFrames();
    if (frame == poppedAt_) return;
    stage::TextureCache::getInstance()->uploadDecoded(kUploadTexelsPerFrame);
    // With poppedAt_ 100, frames 101, 102 and 103 upload, and 103 also shows the dialog.
    if (frame < poppedAt_ + kFramesToShow) return;
    unschedule(kPicturesKey);
    // Emptying pop_ is what turns isShowing() true.
    stage::RefPtr<stage::FiniteTimeAction> pop = std::move(pop_);
    if (closing_) return;  // closed before it showed: it goes unseen
    setVisible(true);
    runAction(pop.get());
}

bool Dialog::startClosing() {
    if (closing_) return false;
    closing_ = true;
    return true;
}

void Dialog::popOut() {
    runAction(stage::Sequence::create(stage::ScaleTo::create(kPopSeconds, kPopScale),
                                      stage::RemoveSelf::create()));
}
