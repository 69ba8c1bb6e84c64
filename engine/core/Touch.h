#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace stage {

// One finger on the screen, in design coordinates (origin bottom-left). The
// dispatcher keeps one Touch per active finger and updates it as it moves.
class Touch : public Ref {
public:
    static Touch* create(int id, const Point& location);
    bool init(int id, const Point& location);

    int getID() const { return id_; }
    const Point& getLocation() const { return location_; }
    const Point& getPreviousLocation() const { return previous_; }
    const Point& getStartLocation() const { return start_; }
    // Movement since the previous location.
    Point getDelta() const { return location_ - previous_; }

    // Moves the touch: the current location becomes the previous one.
    void moveTo(const Point& location);

    Touch() = default;

private:
    int id_ = 0;
    Point location_;
    Point previous_;
    Point start_;
};

}  // namespace stage
