#pragma once

#include <string>
#include <vector>

#include "engine/fx/ArmatureData.h"
#include "engine/scene/Node.h"

namespace stage {

class ArmatureAnimation;
class Bone;

// A skeleton made from registered armature data: bones (with their displays)
// under the node and an animation that plays the armature's movements on the
// per-frame update. The content size is the box around the bones' displays,
// and the node's space starts at that box's lower-left corner, so anchors work
// as for a sprite.
class Armature : public Node {
public:
    // Null (one log line) when no registered file holds the name.
    static Armature* create(const std::string& name);
    using Node::init;
    bool init(const std::string& name);
    Armature();
    ~Armature() override;

    const std::string& getArmatureName() const;
    const ArmatureData& getArmatureData() const { return *data_; }
    Bone* getBone(const std::string& name) const;
    // In file order (parents first).
    const std::vector<Bone*>& getBones() const { return bones_; }
    ArmatureAnimation* getAnimation() const { return animation_.get(); }

    // Recomputes the content box from what the bones show now (called after
    // displays change; the game may call it after replacing displays itself).
    void refreshContentBox();

    void update(float dt) override;
    void onEnter() override;

private:
    Rect displaysBox() const;

    ArmatureDataPtr data_;
    RefPtr<Node> root_;  // holds the bones, shifted so the box starts at (0, 0)
    std::vector<Bone*> bones_;
    RefPtr<ArmatureAnimation> animation_;
};

}  // namespace stage
