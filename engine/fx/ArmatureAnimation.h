#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/fx/ArmatureData.h"
#include "engine/fx/Bone.h"

namespace stage {

class Armature;

enum class MovementEventType { Start, Complete, LoopComplete };

// Plays an armature's movements. Arguments of -1 take the movement's own
// values from the file (docs/armature-format.md); a tween easing of 10000 or
// more does too. Time advances in update(dt) at the file's frame rate.
class ArmatureAnimation : public Ref {
public:
    using MovementCallback =
        std::function<void(Armature*, MovementEventType, const std::string& movementID)>;

    static ArmatureAnimation* create(Armature* armature);
    bool init(Armature* armature);
    ArmatureAnimation() = default;

    void play(const std::string& name, int durationTo = -1, int durationTween = -1, int loop = -1,
              int tweenEasing = -1);
    void playWithIndex(int index, int durationTo = -1, int durationTween = -1, int loop = -1,
                       int tweenEasing = -1);
    // Stops where it is; the current movement id becomes "".
    void stop();
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isComplete() const { return complete_; }

    const std::string& getCurrentMovementID() const { return movementId_; }
    int getMovementCount() const;
    // Position on the movement's own timeline, in frames.
    float getCurrentFrame() const { return frame_; }
    // A scale that is not a finite number is refused (logged); the old one stays.
    void setSpeedScale(float s);
    float getSpeedScale() const { return speedScale_; }

    void setMovementEventCallFunc(MovementCallback cb) { callback_ = std::move(cb); }

    void update(float dt);

private:
    void start(int index, int durationTo, int durationTween, int loop, int tweenEasing);
    void applyFrame(float frame);
    BonePose sample(size_t bone, float frame) const;
    void fire(MovementEventType type);

    Armature* armature_ = nullptr;  // owner, not retained
    const MovementData* movement_ = nullptr;
    std::string movementId_;
    std::vector<const std::vector<FrameData>*> tracks_;  // per bone, null when not animated
    std::vector<int> shownDisplay_;                      // last display index a key frame set
    std::vector<BonePose> blendFrom_;
    float blendFrames_ = 0;  // frames of the blend into frame 0
    float blendElapsed_ = 0;
    float timelineScale_ = 1;  // movement frames per played frame
    float elapsed_ = 0;        // played frames since the blend ended
    float frame_ = 0;
    int easing_ = 0;
    bool loop_ = true;
    bool playing_ = false;
    bool paused_ = false;
    bool complete_ = false;
    bool startPending_ = false;
    float speedScale_ = 1;
    MovementCallback callback_;
};

}  // namespace stage
