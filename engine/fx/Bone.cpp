/*
 * Places a bone's node from its setup pose plus an animated pose and shows at most one display
 * from its list. changeDisplayWithIndex and addDisplay both end in showCurrent, which swaps the
 * child node.
 */
#include "engine/fx/Bone.h"

#include "engine/base/Log.h"
#include "engine/fx/BoneDisplay.h"

namespace stage {

Bone* Bone::create(const BoneData& data) {
    return createAutoreleased<Bone>(data);
}

bool Bone::init(const BoneData& data) {
    if (!Node::init()) return false;
    data_ = data;
    setName(data_.name);
    for (const auto& d : data_.displays) displays_.emplace_back(createBoneDisplay(d));
    applyPose(BonePose{});
    changeDisplayWithIndex(displays_.empty() ? -1 : 0, true);
    return true;
}

Node* Bone::getDisplay(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= displays_.size()) return nullptr;
    return displays_[index].get();
}

void Bone::addDisplay(Node* display, int index) {
    if (index < 0) return;
    // Skipped slots stay null: index 5 in a list of 2 makes 6 slots, with 2 to 4 empty.
    if (static_cast<size_t>(index) >= displays_.size()) displays_.resize(index + 1);
    displays_[index] = RefPtr<Node>(display);
    if (index == displayIndex_) showCurrent();
}

void Bone::changeDisplayWithIndex(int index, bool force) {
    if (index < 0) index = -1;
    if (index == displayIndex_ && !force) return;
    if (index >= 0 && static_cast<size_t>(index) >= displays_.size()) {
        log("Bone %s has no display %d", data_.name.c_str(), index);
        // The bad index is not remembered, so a display added there later stays hidden until it is
        // asked for again.
        index = -1;
    }
    displayIndex_ = index;
    showCurrent();
}

void Bone::showCurrent() {
    Node* wanted = getDisplay(displayIndex_);
    if (wanted == current_) return;
    if (current_) removeChild(current_, true);
    current_ = wanted;
    if (current_) {
        // A node replaced into a bone may still hang elsewhere.
        if (current_->getParent()) current_->removeFromParentAndCleanup(false);
        addChild(current_, -1);  // below child bones with z >= 0
        // A newly shown node takes on the current pose's opacity at once, without waiting for the
        // next applyPose.
        current_->setOpacity(static_cast<uint8_t>(pose_.opacity + 0.5f));
    }
}

void Bone::applyPose(const BonePose& pose) {
    pose_ = pose;
    // Offsets and rotation add while scales multiply, so the default pose gives exactly the setup
    // pose. Setup scale 2 with pose scale 0.5 gives 1.
    setPosition(data_.x + pose.x, data_.y + pose.y);
    setRotation(data_.rotation + pose.rotation);
    setScale(data_.scaleX * pose.scaleX, data_.scaleY * pose.scaleY);
    if (current_) current_->setOpacity(static_cast<uint8_t>(pose.opacity + 0.5f));
}

}  // namespace stage
