#pragma once

#include <vector>

#include "engine/fx/ArmatureData.h"
#include "engine/scene/Node.h"

namespace stage {

// Offsets an animation applies on top of a bone's setup pose.
struct BonePose {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float opacity = 255;
};

// One bone of an armature: a node placed at its setup pose plus the animated
// offsets, showing one display of its list (or none). Child bones are its
// child nodes, so they follow it.
class Bone : public Node {
public:
    static Bone* create(const BoneData& data);
    using Node::init;
    bool init(const BoneData& data);

    const std::string& getBoneName() const { return data_.name; }
    const BoneData& getBoneData() const { return data_; }

    // Puts `display` at `index` of the display list (appending when index is at
    // or past the end), replacing what was there. The node is drawn as given:
    // its own anchor and position inside the bone. Null clears the slot.
    void addDisplay(Node* display, int index);
    void replaceDisplay(int index, Node* display) { addDisplay(display, index); }
    // Shows display `index`; -1 hides the bone's display. Out of range logs once
    // and shows nothing.
    void changeDisplayWithIndex(int index, bool force = false);
    int getDisplayIndex() const { return displayIndex_; }
    size_t getDisplayCount() const { return displays_.size(); }
    Node* getDisplay(int index) const;
    // The node currently shown, or null.
    Node* getDisplayRenderNode() const { return current_; }

    void applyPose(const BonePose& pose);
    const BonePose& getPose() const { return pose_; }

public:
    Bone() = default;

private:
    void showCurrent();

    BoneData data_;
    std::vector<RefPtr<Node>> displays_;
    Node* current_ = nullptr;  // child of this bone while shown
    int displayIndex_ = -1;
    BonePose pose_;
};

}  // namespace stage
