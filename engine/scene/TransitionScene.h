#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

namespace stage {

// A scene that stands in while one scene gives way to another. The outgoing
// scene stays entered until the transition ends; the incoming one is entered
// when the transition starts and told that its entrance is finished when the
// transition hands over to it. Touches are off meanwhile.
class TransitionScene : public Scene {
public:
    // `out` is the scene being left (may be null: an empty scene stands in).
    using Scene::init;
    bool init(float duration, Scene* in, Scene* out);

    Scene* getInScene() const { return in_.get(); }
    Scene* getOutScene() const { return out_.get(); }
    float getDuration() const { return duration_; }
    bool isFinished() const { return finished_; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    // Draws whichever scene is on show, then the transition's own children.
    void visit(Renderer& r, const AffineTransform& parent) override;
    using Node::visit;

protected:
    // Ends the transition: the Director swaps the incoming scene in at the end
    // of this frame's update.
    void finish();
    void setShowingIn(bool in) { showingIn_ = in; }
    bool isShowingIn() const { return showingIn_; }

private:
    RefPtr<Scene> in_;
    RefPtr<Scene> out_;
    float duration_ = 0;
    bool showingIn_ = false;
    bool finished_ = false;
    bool touchWasEnabled_ = true;
};

}  // namespace stage
