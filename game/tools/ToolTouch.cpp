/*
 * Turns a movement into inches: a delta of (3, 4) at scales 2 and 2 and 160 dpi gives 5 * 2 / 160
 * = 0.0625.
 */
#include "game/tools/ToolTouch.h"

#include <cmath>

#include "engine/platform/DeviceInfo.h"
#include "engine/scene/Director.h"

float touchDistanceInInches(const stage::Point& delta) {
    const stage::Director* d = stage::Director::getInstance();
    const float length = std::hypot(delta.x, delta.y);
    return length * (d->getScaleX() + d->getScaleY()) * 0.5f / stage::DeviceInfo::getDpi();
}
