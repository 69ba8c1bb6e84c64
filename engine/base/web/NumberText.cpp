#include "engine/base/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace stage {

namespace {

// The page's C++ library has no floating-point to_chars: the fewest digits
// that read back come from printf's %e, laid out as to_chars would.
template <class T>
std::string shortest(T v, int maxDigits) {
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    std::string sign = std::signbit(v) ? "-" : "";
    if (v == 0) return sign + "0";
    char buf[64];
    for (int digits = 1; digits <= maxDigits; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(std::fabs(v)));
        T back = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(buf, nullptr))
                                            : static_cast<T>(std::strtod(buf, nullptr));
        if (back == std::fabs(v)) break;
    }
    // buf is "d.ddde[+-]xx": the digits without the point, and the exponent.
    std::string text(buf);
    size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    int exponent = std::atoi(text.c_str() + e + 1);
    std::string digits;
    for (char c : mantissa)
        if (c != '.') digits += c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string scientific = digits.substr(0, 1);
    if (digits.size() > 1) scientific += "." + digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += exp;

    std::string fixed;
    const int n = static_cast<int>(digits.size());
    if (exponent < 0) {
        fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else if (n <= exponent + 1) {
        // A whole number is written with all its digits, the exact value
        // (printf's rounding of the digits past the shortest ones).
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(std::fabs(v)));
        fixed = whole;
    } else {
        fixed = digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                digits.substr(static_cast<size_t>(exponent + 1));
    }
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

}  // namespace

std::string shortestNumberText(double v) {
    return shortest(v, 17);
}

std::string shortestNumberText(float v) {
    return shortest(v, 9);
}

}  // namespace stage
