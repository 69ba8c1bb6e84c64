#pragma once

namespace stage {
class Sequence;
}

// Small ready-made effects for buttons and pictures.
class ActionEffects {
public:
    // A jelly wobble: after `delay`, eight scale steps of duration / 8 each that
    // squash and stretch the target and end at scale 1.0. Returned, not run.
    static stage::Sequence* jellyEffect(float duration, float delay);
};
