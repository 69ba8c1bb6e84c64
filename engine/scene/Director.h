#pragma once

#include <memory>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Singleton.h"

namespace stage {

class Node;
class Scene;
class Scheduler;
class ActionManager;
class TouchDispatcher;
class KeypadDispatcher;
class Renderer;
class GLView;

enum class ResolutionPolicy { ExactFit, NoBorder, ShowAll, FixedHeight, FixedWidth };

// Owns the frame: the running scene, the scheduler, the action manager and the
// input dispatchers. One frame step advances time, runs callbacks and actions,
// draws the scene (when a renderer is attached) and drains the autorelease pool.
// destroyInstance() tears the whole state down (tests use it between cases).
class Director : public Singleton<Director, Teardown::First> {
public:
    // --- screen -------------------------------------------------------------
    void setOpenGLView(GLView* view);  // not owned
    GLView* getOpenGLView() const { return glView_; }
    // The device frame in pixels (DeviceInfo's or the window's size).
    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    // Design units per frame pixel inverse: frame pixels per design unit, per axis.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // Part of the design canvas that is on screen, in design units.
    Size getVisibleSize() const;
    Point getVisibleOrigin() const;
    Rect getVisibleRect() const { return {getVisibleOrigin(), getVisibleSize()}; }
    // Where the design canvas lands in the frame, in frame pixels with the
    // origin bottom-left (it may reach past the frame's edges under NoBorder).
    Rect getViewportRect() const;
    // Same as the design size (the engine's logical size of the canvas).
    Size getWinSize() const { return designSize_; }
    // Frame pixel (origin top-left, y down) to design point (origin bottom-left).
    Point convertToGL(const Point& framePixel) const;

    // --- scenes -------------------------------------------------------------
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    // Replaces the scene behind a fade through `color` lasting `duration` seconds.
    void replaceSceneWithFade(Scene* scene, float duration, const Color3B& color);
    Scene* getRunningScene() const { return runningScene_; }
    // The scene waiting to be swapped in at the end of this frame's update.
    Scene* getNextScene() const { return nextScene_; }
    // A node drawn over every scene (host overlays); retained, entered while set.
    void setNotificationNode(Node* node);
    Node* getNotificationNode() const { return notificationNode_; }
    void end();
    bool isEnded() const { return ended_; }

    // --- time ---------------------------------------------------------------
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return !stopped_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // Longest step mainLoop() hands on; a longer gap (the process was stopped)
    // would make every action jump.
    static constexpr double kMaxFrameDelta = 0.25;
    // One frame: dt is taken from the Clock (time since the previous step,
    // clamped to 0..kMaxFrameDelta; 0 for the first). Does nothing but drain the
    // pool while stopped.
    void mainLoop();
    // One frame with an explicit dt (tests).
    void stepFrame(float dt);
    // Draws the running scene and overlays with the attached renderer.
    void drawScene();
    unsigned long getTotalFrames() const { return totalFrames_; }
    float getDeltaTime() const { return lastDt_; }

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    TouchDispatcher* getTouchDispatcher() const;
    KeypadDispatcher* getKeypadDispatcher() const;
    void setRenderer(Renderer* r) { renderer_ = r; }  // not owned
    Renderer* getRenderer() const { return renderer_; }
    // The renderer off-screen passes draw through: the one handed over, so
    // that it sees every draw; while none is (tests that make pictures without
    // drawing frames), the GL renderer.
    Renderer& getPassRenderer();

    ~Director();

private:
    friend class Singleton<Director, Teardown::First>;
    Director();
    void setNextScene();
    void applyResolution();
    void purgeScenes();

    struct Systems;
    std::unique_ptr<Systems> systems_;
    GLView* glView_ = nullptr;
    Renderer* renderer_ = nullptr;
    Size frameSize_{768, 1152};
    Size designSize_{768, 1152};
    Size requestedDesign_{768, 1152};  // as asked; FixedWidth/Height adapt designSize_
    Size visibleSize_{768, 1152};
    Point visibleOrigin_;
    ResolutionPolicy policy_ = ResolutionPolicy::NoBorder;
    float scaleX_ = 1, scaleY_ = 1;
    Scene* runningScene_ = nullptr;
    Scene* nextScene_ = nullptr;
    Node* notificationNode_ = nullptr;
    double animationInterval_ = 1.0 / 60;
    double lastStepTime_ = -1;
    float lastDt_ = 0;
    bool stopped_ = false;
    bool paused_ = false;
    bool ended_ = false;
    bool displayStats_ = false;
    unsigned long totalFrames_ = 0;
};

}  // namespace stage
