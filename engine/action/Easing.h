#pragma once

// The easing curves, one copy for the whole engine: each maps progress t in 0..1
// to eased progress, 0 to 0 and 1 to 1 (back and elastic overshoot between).
namespace stage::easing {

// t^rate, and its mirror 1 - (1 - t)^rate: slow start, slow end.
float powerIn(float t, float rate);
float powerOut(float t, float rate);
// powerIn over the first half, its mirror over the second.
float powerInOut(float t, float rate);

float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);

float exponentialIn(float t);
float exponentialOut(float t);

// Pull back a little before going (and overshoot a little before settling).
float backIn(float t);
float backOut(float t);

// Four parabolic arcs of shrinking height.
float bounceOut(float t);
// Overshoots and rings down; `period` is the length of one swing.
float elasticOut(float t, float period);

}  // namespace stage::easing
