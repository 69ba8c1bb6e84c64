/*
 * Covers the scene swap with a coloured layer. init() takes the Director's running scene as the
 * outgoing one and adds the layer fully transparent; onEnter() then runs the fades on it,
 * switching scenes once it is opaque and ending the transition after the fade-out.
 */
#include "engine/scene/TransitionFade.h"

#include "engine/action/ActionColor.h"
#include "engine/action/ActionCompound.h"
#include "engine/action/ActionInstant.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"

namespace stage {

namespace {
// Above anything a scene could put in the transition itself.
constexpr int kOverlayZ = 1 << 30;
}  // namespace

TransitionFade* TransitionFade::create(float duration, Scene* in, const Color3B& color) {
    return createAutoreleased<TransitionFade>(duration, in, color);
}

bool TransitionFade::init(float duration, Scene* in, const Color3B& color) {
    if (!TransitionScene::init(duration, in, Director::getInstance()->getRunningScene())) {
        return false;
    }
    color_ = color;
    overlay_ = LayerColor::create(Color4B{color.r, color.g, color.b, 255});
    if (!overlay_) return false;
    overlay_->setOpacity(0);
    addChild(overlay_, kOverlayZ);
    return true;
}

void TransitionFade::onEnter() {
    TransitionScene::onEnter();
    // A duration of 1 gives two fades of 0.5, and finish() follows the second.
    const float half = getDuration() / 2;
    overlay_->runAction(
        Sequence::create(FadeIn::create(half), CallFunc::create([this] { setShowingIn(true); }),
                         FadeOut::create(half), CallFunc::create([this] { finish(); })));
}

}  // namespace stage
