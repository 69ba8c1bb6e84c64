/*
 * Turns an easing number from an armature file into a curve over progress t, held to 0..1: sine
 * for 1 to 3, power 2 for 4 to 6, power 3 for 7 to 9, each as in, out, in-out.
 */
#include "engine/fx/TweenEasing.h"

#include <algorithm>

#include "engine/action/Easing.h"

namespace stage {

float applyTweenEasing(int kind, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (kind) {
        case 1:
            return easing::sineIn(t);
        case 2:
            return easing::sineOut(t);
        case 3:
            return easing::sineInOut(t);
        case 4:
            return easing::powerIn(t, 2);
        case 5:
            return easing::powerOut(t, 2);
        case 6:
            return easing::powerInOut(t, 2);
        case 7:
            return easing::powerIn(t, 3);
        case 8:
            return easing::powerOut(t, 3);
        case 9:
            return easing::powerInOut(t, 3);
        // Values accepted by isDefaultTweenEasing also end up here, as linear.
        default:
            return t;
    }
}

}  // namespace stage
