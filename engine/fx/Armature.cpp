/*
 * Builds a node tree from registered armature data and measures its content box from what the
 * bones show. init hangs the bones under a shifted root node, then creates the animation that
 * update drives. data_ is held for the armature's whole life because the animation keeps pointers
 * into it.
 */
#include "engine/fx/Armature.h"

#include <map>

#include "engine/base/Log.h"
#include "engine/fx/ArmatureAnimation.h"
#include "engine/fx/ArmatureDataManager.h"
#include "engine/fx/Bone.h"

namespace stage {

Armature::Armature() = default;
Armature::~Armature() = default;

Armature* Armature::create(const std::string& name) {
    return createAutoreleased<Armature>(name);
}

bool Armature::init(const std::string& name) {
    if (!Node::init()) return false;
    data_ = ArmatureDataManager::getInstance()->getArmatureData(name);
    if (!data_) {
        log("Armature %s is not registered", name.c_str());
        return false;
    }
    setName(name);
    root_ = RefPtr<Node>(Node::create());
    addChild(root_.get(), 0);
    std::map<std::string, Bone*> byName;
    for (const auto& bd : data_->bones) {
        Bone* bone = Bone::create(bd);
        // One pass is enough because a parent precedes its children in the data; a bone whose
        // parent name is not in the map goes under the root.
        auto parent = byName.find(bd.parent);
        Node* holder = parent != byName.end() ? static_cast<Node*>(parent->second) : root_.get();
        holder->addChild(bone, bd.z);
        byName[bd.name] = bone;
        bones_.push_back(bone);
    }
    animation_ = RefPtr<ArmatureAnimation>(ArmatureAnimation::create(this));
    setAnchorPoint({0.5f, 0.5f});
    refreshContentBox();
    return true;
}

const std::string& Armature::getArmatureName() const {
    return data_->name;
}

Bone* Armature::getBone(const std::string& name) const {
    for (Bone* b : bones_)
        if (b->getBoneName() == name) return b;
    return nullptr;
}

Rect Armature::displaysBox() const {
    bool any = false;
    Rect box;
    for (Bone* bone : bones_) {
        Node* display = bone->getDisplayRenderNode();
        if (!display) continue;
        AffineTransform t = display->nodeToParentTransform();
        // Stops short of the root so that its shift stays out of the box; otherwise a second
        // refresh would measure the shift made by the first.
        for (Node* n = bone; n && n != root_.get(); n = n->getParent())
            t = t.concat(n->nodeToParentTransform());
        Size s = display->getContentSize();
        Rect r = t.apply(Rect(0, 0, s.width, s.height));
        box = any ? box.unionWithRect(r) : r;
        any = true;
    }
    return box;
}

void Armature::refreshContentBox() {
    Rect box = displaysBox();
    // A box starting at (-20, -10) moves the root to (20, 10), which brings the box's corner to
    // the node's origin.
    root_->setPosition(-box.origin.x, -box.origin.y);
    setContentSize(box.size);
}

void Armature::update(float dt) {
    if (animation_) animation_->update(dt);
}

// Scheduled on every entry: a node cleaned up on removal and added again
// keeps moving.
void Armature::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

}  // namespace stage
