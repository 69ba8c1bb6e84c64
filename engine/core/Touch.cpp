/*
 * Creates touches and records their positions as they move.
 */
#include "engine/core/Touch.h"

namespace stage {

Touch* Touch::create(int id, const Point& location) {
    return createAutoreleased<Touch>(id, location);
}

bool Touch::init(int id, const Point& location) {
    id_ = id;
    location_ = previous_ = start_ = location;
    return true;
}

void Touch::moveTo(const Point& location) {
    // Must come before the new location is stored, or getDelta() would be zero.
    previous_ = location_;
    location_ = location;
}

}  // namespace stage
