/*
 * Plays one movement at a time on an armature's bones. play and playWithIndex look a movement up
 * and hand it to start, which caches each bone's key frames and current pose. update then blends
 * from those poses into frame 0, runs the timeline, and ends or wraps it. Times are counted in
 * frames, not seconds. Events fire from update, so a callback may stop or replace the movement
 * halfway through.
 */
#include "engine/fx/ArmatureAnimation.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/fx/Armature.h"
#include "engine/fx/TweenEasing.h"

namespace stage {

namespace {
// Differs from -1, which a key frame may use to hide the display. Numbers read from a file are
// clamped to plus or minus 1e9, so none can equal it.
constexpr int kNoDisplay = INT_MIN;

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Rotation is blended as a plain number, without seeking the shorter way round: halfway from 350
// to 10 is 180.
BonePose lerpPose(const BonePose& a, const BonePose& b, float t) {
    return {
        lerp(a.x, b.x, t),           lerp(a.y, b.y, t),           lerp(a.rotation, b.rotation, t),
        lerp(a.scaleX, b.scaleX, t), lerp(a.scaleY, b.scaleY, t), lerp(a.opacity, b.opacity, t)};
}

BonePose poseOf(const FrameData& f) {
    return {f.x, f.y, f.rotation, f.scaleX, f.scaleY, f.opacity};
}
}  // namespace

ArmatureAnimation* ArmatureAnimation::create(Armature* armature) {
    return createAutoreleased<ArmatureAnimation>(armature);
}

bool ArmatureAnimation::init(Armature* armature) {
    armature_ = armature;
    return armature_ != nullptr;
}

int ArmatureAnimation::getMovementCount() const {
    return static_cast<int>(armature_->getArmatureData().movements.size());
}

void ArmatureAnimation::play(const std::string& name, int durationTo, int durationTween, int loop,
                             int tweenEasing) {
    int index = armature_->getArmatureData().findMovement(name);
    // An unknown name leaves the current movement running.
    if (index < 0) {
        log("Armature %s has no movement %s", armature_->getArmatureName().c_str(), name.c_str());
        return;
    }
    start(index, durationTo, durationTween, loop, tweenEasing);
}

void ArmatureAnimation::playWithIndex(int index, int durationTo, int durationTween, int loop,
                                      int tweenEasing) {
    if (index < 0 || index >= getMovementCount()) {
        log("Armature %s has no movement number %d", armature_->getArmatureName().c_str(), index);
        return;
    }
    start(index, durationTo, durationTween, loop, tweenEasing);
}

void ArmatureAnimation::start(int index, int durationTo, int durationTween, int loop,
                              int tweenEasing) {
    const auto& data = armature_->getArmatureData();
    movement_ = &data.movements[index];
    movementId_ = movement_->name;
    const auto& bones = armature_->getBones();
    tracks_.assign(bones.size(), nullptr);
    blendFrom_.resize(bones.size());
    // Forgets the display set last, so the new movement's first display request reaches the bone
    // even if the index is the same as before.
    shownDisplay_.assign(bones.size(), kNoDisplay);
    for (size_t i = 0; i < bones.size(); ++i) {
        auto it = movement_->bones.find(bones[i]->getBoneName());
        if (it != movement_->bones.end() && !it->second.empty()) tracks_[i] = &it->second;
        blendFrom_[i] = bones[i]->getPose();
    }
    blendFrames_ = static_cast<float>(durationTo >= 0 ? durationTo : movement_->durationTo);
    // Zero takes the movement's own length too, which keeps the divisor below positive. A 30-frame
    // movement stretched over 60 frames gets a scale of 0.5.
    int tween = durationTween > 0 ? durationTween : movement_->duration;
    timelineScale_ = static_cast<float>(movement_->duration) / static_cast<float>(tween);
    loop_ = loop < 0 ? movement_->loop : loop > 0;
    easing_ = isDefaultTweenEasing(tweenEasing) ? movement_->tweenEasing : tweenEasing;
    blendElapsed_ = 0;
    elapsed_ = 0;
    frame_ = 0;
    playing_ = true;
    paused_ = false;
    complete_ = false;
    // Start is reported by a later update, not from inside play.
    startPending_ = true;
    if (blendFrames_ <= 0) applyFrame(0);
}

void ArmatureAnimation::setSpeedScale(float s) {
    if (!std::isfinite(s)) {
        log("Armature %s: speed scale %g refused", armature_->getArmatureName().c_str(), s);
        return;
    }
    speedScale_ = s;
}

void ArmatureAnimation::stop() {
    playing_ = false;
    startPending_ = false;
    movement_ = nullptr;
    movementId_.clear();
}

BonePose ArmatureAnimation::sample(size_t bone, float frame) const {
    const auto* track = tracks_[bone];
    if (!track) return BonePose{};
    const auto& keys = *track;
    // Written so that a frame that is not a number also stops here.
    if (!(frame > keys.front().frame)) return poseOf(keys.front());
    if (frame >= keys.back().frame) return poseOf(keys.back());
    // Finds the first key after the frame. The checks above guarantee a key on either side, and of
    // several keys on one frame the last becomes a. Keys at 0 and 10 sampled at 4 give t = 0.4.
    auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                 [](float f, const FrameData& k) { return f < k.frame; });
    const FrameData& a = *(next - 1);
    const FrameData& b = *next;
    if (!a.tween || b.frame == a.frame) return poseOf(a);
    float t = (frame - a.frame) / static_cast<float>(b.frame - a.frame);
    return lerpPose(poseOf(a), poseOf(b), applyTweenEasing(a.tweenEasing.value_or(easing_), t));
}

// The display a track asks for at `frame`: that of the last key frame at or
// before it which names one (before the first key frame, the first applies).
static std::optional<int> displayAt(const std::vector<FrameData>& keys, float frame) {
    std::optional<int> shown = keys.front().display;
    for (const auto& k : keys) {
        if (k.frame > frame) break;
        if (k.display) shown = k.display;
    }
    return shown;
}

void ArmatureAnimation::applyFrame(float frame) {
    const auto& bones = armature_->getBones();
    for (size_t i = 0; i < bones.size() && i < tracks_.size(); ++i) {
        bones[i]->applyPose(sample(i, frame));
        if (!tracks_[i]) continue;
        auto display = displayAt(*tracks_[i], frame);
        // Compares with what the track last set, not with what the bone shows, so a display chosen
        // by the game stays until the track asks for a different one.
        if (display && *display != shownDisplay_[i]) {
            shownDisplay_[i] = *display;
            bones[i]->changeDisplayWithIndex(*display);
        }
    }
}

namespace {
// Frame steps are float multiples of dt; their sum may fall a hair short of
// an end it has reached (24 steps of 0.4 frames make 23.99999).
constexpr float kFrameTolerance = 1e-3f;
}  // namespace

void ArmatureAnimation::update(float dt) {
    if (!movement_ || paused_) return;
    if (startPending_) {
        startPending_ = false;
        fire(MovementEventType::Start);
        if (!movement_) return;  // the callback stopped us
    }
    if (!playing_) return;
    float frames = dt * armature_->getArmatureData().frameRate * speedScale_;
    if (blendElapsed_ < blendFrames_) {
        blendElapsed_ += frames;
        if (blendElapsed_ + kFrameTolerance < blendFrames_) {
            float t = blendElapsed_ / blendFrames_;
            const auto& bones = armature_->getBones();
            for (size_t i = 0; i < bones.size(); ++i)
                bones[i]->applyPose(lerpPose(blendFrom_[i], sample(i, 0), t));
            return;
        }
        // The overshoot passes to the movement: 9 of 10 blend frames plus a step of 3 leaves 2.
        // The max covers a blend that ended just short, within the tolerance.
        frames = std::max(0.0f, blendElapsed_ - blendFrames_);
        blendElapsed_ = blendFrames_;
    }
    elapsed_ += frames;
    float duration = static_cast<float>(movement_->duration);
    float frame = elapsed_ * timelineScale_;
    if (frame + kFrameTolerance < duration) {
        frame_ = frame;
        applyFrame(frame_);
        return;
    }
    if (!loop_) {
        frame_ = duration;
        applyFrame(frame_);
        // The state is settled before the event fires, because the callback may call play and its
        // new state must not be overwritten.
        playing_ = false;
        complete_ = true;
        fire(MovementEventType::Complete);
        return;
    }
    // With 24 frames, 25.5 wraps to 1.5. A frame such as 23.9995 becomes 0, since fmod would leave
    // it at the end and the next update would finish the same loop twice.
    frame_ = frame >= duration ? std::fmod(frame, duration) : 0.0f;
    // Back to played frames, the unit of elapsed_: frame 1.5 at a scale of 0.5 is 3.
    elapsed_ = frame_ / timelineScale_;
    applyFrame(frame_);
    fire(MovementEventType::LoopComplete);
}

void ArmatureAnimation::fire(MovementEventType type) {
    if (!callback_) return;
    // The callback may play another movement; pass a copy of the id.
    std::string id = movementId_;
    // Copied because the callback may install another one, which would destroy the function while
    // it runs.
    auto cb = callback_;
    cb(armature_, type, id);
}

}  // namespace stage
