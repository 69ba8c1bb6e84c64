#pragma once

#include <cstdint>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace stage {

class Node;

// What an action may read and change on the thing it runs on. Nodes implement
// it; actions sit below the node tree and reach their target only through here.
class ActionTarget : public Ref {
public:
    virtual const Point& getPosition() const = 0;
    virtual void setPosition(const Point& p) = 0;
    virtual float getScaleX() const = 0;
    virtual void setScaleX(float sx) = 0;
    virtual float getScaleY() const = 0;
    virtual void setScaleY(float sy) = 0;
    virtual float getRotation() const = 0;
    virtual void setRotation(float degrees) = 0;
    virtual const Color3B& getColor() const = 0;
    virtual void setColor(const Color3B& c) = 0;
    virtual uint8_t getOpacity() const = 0;
    virtual void setOpacity(uint8_t o) = 0;
    virtual void setVisible(bool v) = 0;
    virtual void removeFromParentAndCleanup(bool cleanup) = 0;
    // The node itself, for callbacks written against nodes.
    virtual Node* asNode() = 0;
};

}  // namespace stage
