/*
 * Reads the engine's clock and rounds differences to milliseconds, so 0.39999 becomes 0.4.
 */
#include "game/ui/SystemTime.h"

#include <cmath>

#include "engine/core/Clock.h"

double getSystemTime() {
    return stage::Clock::getInstance()->now();
}

double secondsBetween(double from, double to) {
    return std::round((to - from) * 1000.0) / 1000.0;
}
