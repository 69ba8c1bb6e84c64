/*
 * Runs the game frame by frame: mainLoop measures the time since the last step, and stepFrame
 * advances the scheduler, swaps in a requested scene, draws, and drains the autorelease pool.
 * Requests made in between only leave a mark: replaceScene fills nextScene_ and end() sets a flag,
 * both acted on at a fixed point of a step, so a callback does not lose its scene in the middle of
 * an update. The running scene, the next one and the notification node are each held by one
 * reference. Frame size, requested design size and policy feed applyResolution, whose results
 * serve both the projection and touch conversion.
 */
#include "engine/scene/Director.h"

#include <algorithm>

#include "engine/action/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"

namespace stage {

// Declared so that destruction runs action manager, scheduler, then the
// dispatchers: nodes freed by the first two may still unregister input.
struct Director::Systems {
    TouchDispatcher touch;
    KeypadDispatcher keypad;
    Scheduler scheduler;
    ActionManager actions;
};

Director::Director() : systems_(std::make_unique<Systems>()) {
    ActionManager* actions = &systems_->actions;
    // Actions advance as one callback of the scheduler, so a pause that skips the scheduler stops
    // them too.
    systems_->scheduler.scheduleUpdate([actions](float dt) { actions->update(dt); }, actions,
                                       Scheduler::kPrioritySystem);
    applyResolution();
}

Director::~Director() {
    // The pool is drained between the steps because what each step lets go may be waiting there,
    // and it has to be freed while the systems it may call still exist.
    AutoreleasePool::current().clear();
    purgeScenes();
    AutoreleasePool::current().clear();
    // Drop callbacks and actions while both systems still exist: either may hold
    // the last reference to nodes that talk to the other when they go.
    systems_->scheduler.unscheduleAll();
    systems_->actions.removeAllActions();
    AutoreleasePool::current().clear();
}

Scheduler* Director::getScheduler() const {
    return &systems_->scheduler;
}
ActionManager* Director::getActionManager() const {
    return &systems_->actions;
}
TouchDispatcher* Director::getTouchDispatcher() const {
    return &systems_->touch;
}
KeypadDispatcher* Director::getKeypadDispatcher() const {
    return &systems_->keypad;
}

// --- screen -------------------------------------------------------------------

Renderer& Director::getPassRenderer() {
    if (renderer_) return *renderer_;
    return *GLRenderer::getInstance();
}

void Director::setOpenGLView(GLView* view) {
    glView_ = view;
}

void Director::setFrameSize(const Size& pixels) {
    if (pixels.width <= 0 || pixels.height <= 0) {
        log("Director: ignoring frame size %gx%g", pixels.width, pixels.height);
        return;
    }
    frameSize_ = pixels;
    applyResolution();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) {
        log("Director: ignoring design size %gx%g", width, height);
        return;
    }
    requestedDesign_ = {width, height};
    policy_ = policy;
    applyResolution();
}

void Director::applyResolution() {
    const float sx = frameSize_.width / requestedDesign_.width;
    const float sy = frameSize_.height / requestedDesign_.height;
    // Starts over from the requested size, since the two Fixed policies overwrite one side of
    // designSize_ and would otherwise build on an earlier result.
    designSize_ = requestedDesign_;
    // Take a 1920x1080 frame and a 960x640 design, so sx = 2 and sy = 1.6875. ExactFit stretches
    // by both, NoBorder scales by 2 and ShowAll by 1.6875. FixedHeight scales by 1.6875 and widens
    // the design to about 1138, while FixedWidth scales by 2 and lowers it to 540.
    switch (policy_) {
        case ResolutionPolicy::ExactFit:
            scaleX_ = sx;
            scaleY_ = sy;
            break;
        case ResolutionPolicy::NoBorder:
            scaleX_ = scaleY_ = std::max(sx, sy);
            break;
        case ResolutionPolicy::ShowAll:
            scaleX_ = scaleY_ = std::min(sx, sy);
            break;
        case ResolutionPolicy::FixedHeight:
            scaleX_ = scaleY_ = sy;
            designSize_.width = frameSize_.width / sy;
            break;
        case ResolutionPolicy::FixedWidth:
            scaleX_ = scaleY_ = sx;
            designSize_.height = frameSize_.height / sx;
            break;
    }
    // Only NoBorder crops; the others show the whole design canvas.
    if (policy_ == ResolutionPolicy::NoBorder) {
        // In that example 960x540 units stay visible, starting at (0, 50): 50 units are cut off at
        // the top and at the bottom.
        visibleSize_ = {frameSize_.width / scaleX_, frameSize_.height / scaleY_};
        visibleOrigin_ = {(designSize_.width - visibleSize_.width) / 2,
                          (designSize_.height - visibleSize_.height) / 2};
    } else {
        visibleSize_ = designSize_;
        visibleOrigin_ = {};
    }
}

Size Director::getVisibleSize() const {
    return visibleSize_;
}

Point Director::getVisibleOrigin() const {
    return visibleOrigin_;
}

Rect Director::getViewportRect() const {
    const float w = designSize_.width * scaleX_;
    const float h = designSize_.height * scaleY_;
    // Centres the scaled canvas in the frame. The origin is positive where bars remain (ShowAll
    // above: x = 150, width 1620) and negative where the canvas is cropped (NoBorder: y = -100,
    // height 1280).
    return {(frameSize_.width - w) / 2, (frameSize_.height - h) / 2, w, h};
}

Point Director::convertToGL(const Point& framePixel) const {
    const Rect vp = getViewportRect();
    // Frame pixels count down from the top and design units up from the bottom, hence the flip.
    // With ShowAll above, pixel (960, 0) becomes (480, 640), the middle of the top edge. A touch
    // on a bar gives a point outside the design area.
    return {(framePixel.x - vp.origin.x) / scaleX_,
            (frameSize_.height - framePixel.y - vp.origin.y) / scaleY_};
}

// --- scenes -------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("Director: runWithScene without a scene");
        return;
    }
    if (runningScene_ || nextScene_) {
        log("Director: a scene is already running; replacing it");
    }
    replaceScene(scene);
    startAnimation();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director: replaceScene without a scene");
        return;
    }
    // Asking again for the scene already waiting must not take a second reference.
    if (scene == nextScene_) return;
    // Retained before the superseded scene is released, as that one may hold the last other
    // reference to it.
    scene->retain();
    if (nextScene_) nextScene_->release();  // superseded before it ever ran
    nextScene_ = scene;
}

void Director::replaceSceneWithFade(Scene* scene, float duration, const Color3B& color) {
    if (!scene) {
        log("Director: replaceSceneWithFade without a scene");
        return;
    }
    // A fade needs a scene to fade from and some time to do it in.
    if (!runningScene_ || duration <= 0) {
        replaceScene(scene);
        return;
    }
    TransitionFade* fade = TransitionFade::create(duration, scene, color);
    if (!fade) {
        log("Director: cannot fade into the scene; replacing it directly");
        replaceScene(scene);
        return;
    }
    replaceScene(fade);
}

void Director::setNextScene() {
    Scene* next = nextScene_;
    // Emptied before any callback runs, so a scene requested from onExit or onEnter is kept for
    // the next frame instead of being overwritten here.
    nextScene_ = nullptr;
    Scene* old = runningScene_;
    // A transition takes the old scene over and ends it itself.
    auto* transition = dynamic_cast<TransitionScene*>(next);
    const bool handedOver = transition && transition->getOutScene() == old;
    if (old && !handedOver) {
        old->onExit();
        old->cleanup();
    }
    runningScene_ = next;  // the reference taken by replaceScene
    // The Director's reference goes even when a transition took the scene over, so the transition
    // depends on its own. By now runningScene_ names the new scene, which is what code run by this
    // release will see.
    if (old) old->release();
    // The incoming scene of a finished transition is already entered.
    if (!next->isRunning()) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
}

void Director::setNotificationNode(Node* node) {
    if (node == notificationNode_) return;
    // The new node is retained first, then the old one leaves completely before the new one
    // enters. Null just removes the old one.
    if (node) node->retain();
    if (notificationNode_) {
        notificationNode_->onExit();
        notificationNode_->cleanup();
        notificationNode_->release();
    }
    notificationNode_ = node;
    if (node) {
        node->onEnter();
        node->onEnterTransitionDidFinish();
    }
}

void Director::purgeScenes() {
    if (runningScene_) {
        Scene* s = runningScene_;
        // Cleared before the callbacks, so that they find no running scene. The waiting scene is
        // dealt with afterwards, which also catches one requested during this exit.
        runningScene_ = nullptr;
        s->onExit();
        s->cleanup();
        s->release();
    }
    if (nextScene_) {
        Scene* s = nextScene_;
        nextScene_ = nullptr;
        // Only the reference is dropped: the Director has not entered this scene.
        s->release();
    }
    setNotificationNode(nullptr);
}

void Director::end() {
    ended_ = true;
}

// --- time ---------------------------------------------------------------------

void Director::setAnimationInterval(double seconds) {
    if (seconds <= 0) {
        log("Director: ignoring animation interval %g", seconds);
        return;
    }
    animationInterval_ = seconds;
}

void Director::startAnimation() {
    stopped_ = false;
    // A negative time makes the next mainLoop use a delta of 0.
    lastStepTime_ = -1;  // no jump for the time spent stopped
}

void Director::stopAnimation() {
    stopped_ = true;
}

void Director::pause() {
    paused_ = true;
}

void Director::resume() {
    paused_ = false;
    lastStepTime_ = -1;
}

void Director::mainLoop() {
    const double now = Clock::getInstance()->now();
    double dt = lastStepTime_ < 0 ? 0.0 : now - lastStepTime_;
    lastStepTime_ = now;
    // An ended Director goes on to stepFrame even when stopped, because the scenes are purged
    // there.
    if (stopped_ && !ended_) {
        AutoreleasePool::current().clear();
        return;
    }
    // A clock that steps back gives 0, and a long stall counts as no more than kMaxFrameDelta, so
    // actions and timers do not leap ahead.
    stepFrame(static_cast<float>(std::clamp(dt, 0.0, kMaxFrameDelta)));
}

void Director::stepFrame(float dt) {
    if (ended_) {
        purgeScenes();
        stopped_ = true;
        AutoreleasePool::current().clear();
        return;
    }
    lastDt_ = std::max(0.0f, dt);
    // A pause holds back time only: scenes are still swapped and drawn.
    if (!paused_) systems_->scheduler.update(lastDt_);
    // After the update, so that a scene requested by a callback in this step is entered and drawn
    // in the same frame.
    if (nextScene_) setNextScene();
    drawScene();
    ++totalFrames_;
    AutoreleasePool::current().clear();
    // Must follow the draining: a texture still referenced from the pool would have a count above
    // 1 and be passed over.
    TextureCache::getInstance()->frameEnded();
}

void Director::drawScene() {
    if (!renderer_ || !runningScene_) return;
    // Set anew each frame, so a changed frame or design size takes effect at the next draw.
    renderer_->setScreenProjection(
        GLRenderer::designProjection(frameSize_, designSize_, scaleX_, scaleY_));
    renderer_->beginFrame();
    runningScene_->visit(*renderer_, AffineTransform::identity());
    // Visited last, so it lies over the scene; without a running scene it is not drawn at all.
    if (notificationNode_) notificationNode_->visit(*renderer_, AffineTransform::identity());
    renderer_->endFrame();
}

}  // namespace stage
