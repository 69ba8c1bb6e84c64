#include "engine/scene/TransitionScene.h"

#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Director.h"

namespace stage {

bool TransitionScene::init(float duration, Scene* in, Scene* out) {
    if (!in || !Scene::init()) return false;
    in_ = in;
    out_ = out ? out : Scene::create();
    duration_ = duration;
    return in != out;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
    touchWasEnabled_ = touches->isDispatchEnabled();
    touches->setDispatchEnabled(false);
    if (!in_->isRunning()) in_->onEnter();
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::getInstance()->getTouchDispatcher()->setDispatchEnabled(touchWasEnabled_);
    if (out_->isRunning()) out_->onExit();
    if (finished_) {
        in_->onEnterTransitionDidFinish();
    } else if (in_->isRunning()) {
        // Replaced before it ended: the incoming scene never takes over.
        in_->onExit();
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    out_->cleanup();
    if (!finished_) in_->cleanup();
}

void TransitionScene::visit(Renderer& r, const AffineTransform& parent) {
    if (!isVisible()) return;
    (showingIn_ ? in_ : out_)->visit(r, parent);
    Scene::visit(r, parent);
}

void TransitionScene::finish() {
    // A transition that has itself been covered by a newer one (it is that
    // one's outgoing scene) must not hand over any more.
    if (finished_ || Director::getInstance()->getRunningScene() != this) return;
    finished_ = true;
    showingIn_ = true;
    Director::getInstance()->replaceScene(in_.get());
}

}  // namespace stage
