/*
 * Builds the wobble as one sequence whose full length is delay plus duration: with 0.8 and 0.5, it
 * waits 0.5 s, resets the scale instantly, then takes eight steps of 0.1 s.
 */
#include "game/ui/ActionEffects.h"

#include <vector>

#include "engine/action/Actions.h"

stage::Sequence* ActionEffects::jellyEffect(float duration, float delay) {
    static constexpr float kSteps[8][2] = {{1.0f, 1.3f}, {1.3f, 0.8f}, {0.8f, 0.8f}, {1.0f, 1.0f},
                                           {1.0f, 1.2f}, {1.2f, 0.9f}, {0.9f, 0.9f}, {1.0f, 1.0f}};
    const float step = duration / 8;
    std::vector<stage::FiniteTimeAction*> actions{stage::DelayTime::create(delay),
                                                  stage::ScaleTo::create(0, 1.0f, 1.0f)};
    for (const auto& s : kSteps) actions.push_back(stage::ScaleTo::create(step, s[0], s[1]));
    return stage::Sequence::create(actions);
}
