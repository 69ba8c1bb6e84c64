#include "engine/scene/EditBoxVisuals.h"

#include "engine/scene/Node.h"

namespace stage {

Node* createEditBoxBackground(const std::string& picture, const Size& size) {
    if (picture.empty()) return nullptr;
    Node* n = Node::create();
    n->setContentSize(size);
    return n;
}

Node* createEditBoxLabel(const std::string& text, const EditBoxTextStyle& style, const Size& box) {
    (void)style;
    Node* n = Node::create();
    n->setName(text);
    n->setAnchorPoint({0, 0.5f});
    n->setPosition(8, box.height * 0.5f);
    return n;
}

}  // namespace stage
