#pragma once

#include <string>

namespace stage {

// The shortest text that reads back as the same number ("0.1", "1e+20",
// "100"), in fixed or scientific notation, whichever is shorter.
std::string shortestNumberText(double v);
std::string shortestNumberText(float v);

}  // namespace stage
