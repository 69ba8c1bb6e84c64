#include "engine/fx/BoneDisplay.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace stage {

Node* createBoneDisplay(const DisplayData& data) {
    if (data.image.empty()) return nullptr;
    Node* node = Node::create();
    node->setAnchorPoint(data.anchor);
    node->setPosition(data.offset);
    return node;
}

}  // namespace stage
