#include "game/ui/Dialog.h"

#include <vector>

#include "engine/action/Actions.h"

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
    runAction(steps.size() == 1 ? steps.front() : stage::Sequence::create(steps));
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
