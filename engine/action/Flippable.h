#pragma once

namespace stage {

// Implemented by nodes that can mirror their picture (sprites). The flip actions
// find it on their target by dynamic_cast.
class Flippable {
public:
    virtual ~Flippable() = default;
    virtual void setFlippedX(bool flipped) = 0;
    virtual bool isFlippedX() const = 0;
    virtual void setFlippedY(bool flipped) = 0;
    virtual bool isFlippedY() const = 0;
};

}  // namespace stage
