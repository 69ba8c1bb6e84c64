#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/Image.h"
#include "host/ShotWriter.h"
#include "tests/support/TempDir.h"

namespace {

std::vector<unsigned char> frameOf(unsigned char shade, int w, int h) {
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4, shade);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return rgba;
}

// Shots handed over back to back are each written with their own frame, a
// path that cannot be written is reported by finish() and does not stop the
// shots after it, and every file is on disk once finish() returns.
TEST(ShotWriter, WritesEveryFrameToItsPathsAndReportsFailures) {
    testsupport::TempDir tmp;
    std::filesystem::create_directory(tmp.path() + "taken.png");  // a folder in its place
    salon_host::ShotWriter writer;
    const unsigned char shades[] = {10, 120, 240};
    writer.write(frameOf(shades[0], 8, 6), 8, 6, {tmp.path() + "a.png", tmp.path() + "a2.png"});
    writer.write(frameOf(shades[1], 8, 6), 8, 6, {tmp.path() + "taken.png"});
    writer.write(frameOf(shades[2], 8, 6), 8, 6, {tmp.path() + "c.png"});
    EXPECT_FALSE(writer.finish());
    const std::pair<const char*, unsigned char> files[] = {
        {"a.png", shades[0]}, {"a2.png", shades[0]}, {"c.png", shades[2]}};
    for (const auto& [name, shade] : files) {
        stage::Image img;
        ASSERT_TRUE(img.initWithImageFile(tmp.path() + name)) << name;
        EXPECT_EQ(img.getWidth(), 8);
        EXPECT_FALSE(img.hasAlpha()) << name;
        EXPECT_EQ(img.getData()[0], shade) << name;
    }
}

}  // namespace
