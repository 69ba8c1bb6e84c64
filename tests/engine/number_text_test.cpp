// The page's number writer (engine/base/web/NumberText.cpp, built here under a
// namespace of its own) must write every stored number exactly as the desktop
// does: a settings or level file moves between the two.
#define stage page_numbers
#include "engine/base/web/NumberText.cpp"
#undef stage

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

template <class T>
std::string desktopText(T v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

TEST(PageNumberText, WritesDoublesAsTheDesktopDoes) {
    const double values[] = {0.0,
                             -0.0,
                             0.1,
                             -0.5,
                             1,
                             100,
                             1e6,
                             123456.789,
                             0.001,
                             1e-5,
                             0.30000000000000004,
                             1e20,
                             1e21,
                             1e22,
                             12345678901234567890.0,
                             2.0 / 3,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    for (double v : values) EXPECT_EQ(page_numbers::shortestNumberText(v), desktopText(v)) << v;
}

TEST(PageNumberText, WritesFloatsAsTheDesktopDoes) {
    const float values[] = {0.0f,
                            0.1f,
                            1.5f,
                            -2.25f,
                            100.0f,
                            1e7f,
                            1e-7f,
                            0.75f,
                            2.0f / 3.0f,
                            768.0f,
                            1152.0f,
                            0.016666668f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min()};
    for (float v : values) EXPECT_EQ(page_numbers::shortestNumberText(v), desktopText(v)) << v;
}

TEST(PageNumberText, EveryTextReadsBackAsTheSameNumber) {
    // A walk over magnitudes with awkward digits: each written text parses
    // back to the number it was written from.
    for (double v = 1.234567890123e-30; v < 1e30; v *= 7.31) {
        std::string text = page_numbers::shortestNumberText(v);
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
        EXPECT_EQ(text, desktopText(v));
    }
}

}  // namespace
