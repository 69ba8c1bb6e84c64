#pragma once

#include "engine/scene/Node.h"

namespace stage {

// The root of a running tree. It covers the whole design canvas and sits with
// its origin at its position (the anchor does not move it).
class Scene : public Node {
public:
    Scene() = default;
    static Scene* create();
    bool init() override;
};

}  // namespace stage
