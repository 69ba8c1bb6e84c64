/*
 * Checks pixel work on small in-memory images: the bounded fill, the colour distance behind it,
 * alpha conversion and single-pixel access. The fill tests draw a picture from rows of characters,
 * run fillColor and turn the result back into characters to compare. Colour distance is the sum of
 * the differences over the four channels, and a pixel within the tolerance of the border colour
 * stops the fill.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include <string>
#include <vector>

#include "engine/io/Image.h"
#include "game/model/ZKGraphics.h"

using namespace stage;

namespace {

constexpr Color4B kW{255, 255, 255, 255}, kK{0, 0, 0, 255}, kR{255, 0, 0, 255};

// A picture from rows of characters: '.' white, '#' black.
void picture(Image& img, const std::vector<std::string>& rows) {
    // The width comes from the first row, so there must be one, and the rows should have equal
    // lengths.
    img.initWithSize(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), kW);
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            if (rows[y][x] == '#') img.setPixel(int(x), int(y), kK);
}

// The picture back as characters: '.' white, '#' black, 'r' red, '?' other.
std::vector<std::string> chars(const Image& img) {
    std::vector<std::string> out;
    for (int y = 0; y < img.getHeight(); ++y) {
        std::string row;
        for (int x = 0; x < img.getWidth(); ++x) {
            Color4B c = img.getPixel(x, y);
            row += c == kW ? '.' : c == kK ? '#' : c == kR ? 'r' : '?';
        }
        out.push_back(row);
    }
    return out;
}

}  // namespace

TEST(ZKGraphicsFill, PaintsInsideAnOutlineAndLeavesTheOutline) {
    Image img;
    picture(img, {
                     "..........",
                     "..######..",
                     "..#....#..",
                     "..#.##.#..",
                     "..#....#..",
                     "..######..",
                     "..........",
                 });
    // The arguments are the seed, the paint, the border colour and the tolerance. The black pair
    // in the middle counts as border too, so the fill runs round it.
    ZKGraphics::fillColor(&img, {4, 2}, kR, kK, 0);
    EXPECT_EQ(chars(img), (std::vector<std::string>{
                              "..........",
                              "..######..",
                              "..#rrrr#..",
                              "..#r##r#..",
                              "..#rrrr#..",
                              "..######..",
                              "..........",
                          }));
}

TEST(ZKGraphicsFill, NeverPaintsTheOutermostRowsAndColumns) {
    Image img;
    picture(img, {"......", "......", "......", "......", "......"});
    // With no border pixel anywhere, it is the edge rule alone that stops the fill.
    ZKGraphics::fillColor(&img, {2, 2}, kR, kK, 0);
    EXPECT_EQ(chars(img), (std::vector<std::string>{
                              "......",
                              ".rrrr.",
                              ".rrrr.",
                              ".rrrr.",
                              "......",
                          }));
}

TEST(ZKGraphicsFill, SeedOnABorderPixelFillsTheRunToItsLeft) {
    Image img;
    picture(img, {"........", "...#....", "........"});
    // The seed is itself border, so the rightwards span ends at once and columns 4 to 6 stay
    // white, while the leftwards run still paints 2 and 1.
    ZKGraphics::fillColor(&img, {3, 1}, kR, kK, 0);
    EXPECT_EQ(chars(img), (std::vector<std::string>{"........", ".rr#....", "........"}));
}

TEST(ZKGraphicsFill, SeedOutsideIsClampedAndToleranceWidensTheBorder) {
    Image img;
    picture(img, {"......", "......", "......", "......"});
    img.setPixel(3, 1, {20, 20, 20, 255});  // 60 away from black: a border at tolerance 60
    img.setPixel(3, 2, {21, 20, 20, 255});  // 61 away: not a border
    // Clamped to (0, 3): the last row, and the rightwards span starts on the
    // seed itself, so column 0 is painted on that row.
    ZKGraphics::fillColor(&img, {-7, 99}, kR, kK, 60);
    EXPECT_EQ(chars(img), (std::vector<std::string>{
                              "......",
                              ".rr?r.",
                              ".rrrr.",
                              "rrrrr.",
                          }));
}

TEST(ZKGraphicsColor, BorderTestWithTolerance) {
    const ZKGraphics::BorderList borders{{10, 20, 30, 40}, {200, 200, 200, 255}};
    // {0, 0, 0, 0} lies 10 + 20 + 30 + 40 = 100 from the first border, so it passes at 100 and
    // fails at 99. 1020 is 4 * 255, the greatest distance there can be, so it accepts whatever
    // colour is given, provided the list has an entry.
    struct Case {
        Color4B c;
        int tolerance;
        bool border;
    } cases[] = {
        {{10, 20, 30, 40}, 0, true},      {{11, 20, 30, 40}, 0, false},
        {{15, 25, 30, 40}, 10, true},     {{15, 25, 31, 40}, 10, false},
        {{190, 200, 200, 255}, 10, true}, {{0, 0, 0, 0}, 100, true},
        {{0, 0, 0, 0}, 99, false},        {{255, 0, 255, 0}, 1020, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZKGraphics::ccc4BEqual(c.c, borders, c.tolerance), c.border)
            << int(c.c.r) << "," << int(c.c.g) << "," << int(c.c.b) << "," << int(c.c.a) << " tol "
            << c.tolerance;
    EXPECT_FALSE(ZKGraphics::ccc4BEqual({1, 2, 3, 4}, {}, 1020));
}

TEST(ZKGraphicsColor, BlendAndUnblendAlpha) {
    // Blending multiplies by alpha / 255 and drops the fraction: 51 * 128 / 255 is 25.6, stored as
    // 25. Unblending does the reverse and stops at 255: 100 * 255 / 128 gives 199, while 200 gives
    // 398, stored as 255.
    struct Case {
        Color4B in, blended, unblended;
    } cases[] = {
        {{200, 100, 50, 255}, {200, 100, 50, 255}, {200, 100, 50, 255}},
        {{200, 100, 51, 128}, {100, 50, 25, 128}, {255, 199, 101, 128}},
        {{255, 255, 255, 51}, {51, 51, 51, 51}, {255, 255, 255, 51}},
        {{7, 9, 11, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},          // alpha 0: no division by zero
        {{40, 10, 0, 20}, {3, 0, 0, 20}, {255, 127, 0, 20}},  // 510 would wrap: clamped
    };
    for (const Case& c : cases) {
        Image img;
        img.initWithSize(1, 1, c.in);
        ZKGraphics::blendAlpha(&img);
        EXPECT_EQ(img.getPixel(0, 0), c.blended);
        EXPECT_TRUE(img.isPremultipliedAlpha());
        // Blending overwrote the pixel, so the input is put back; unblended is worked out from in,
        // not from blended.
        img.setPixel(0, 0, c.in);
        ZKGraphics::unblendAlpha(&img);
        EXPECT_EQ(img.getPixel(0, 0), c.unblended);
        EXPECT_FALSE(img.isPremultipliedAlpha());
    }
}

TEST(ZKGraphicsColor, AccessorsIgnoreCoordinatesOutsideTheImage) {
    Image img;
    img.initWithSize(3, 2, {1, 2, 3, 4});
    ZKGraphics::setPointColor(&img, 2, 1, {9, 8, 7, 6});
    Color4B c;
    ZKGraphics::getImagePointColor(&img, 2, 1, c);
    EXPECT_EQ(c, (Color4B{9, 8, 7, 6}));
    // The word holds the bytes in memory order r, g, b, a, so it is built with memcpy and the
    // check does not depend on byte order.
    const unsigned char bytes[4] = {9, 8, 7, 6};
    uint32_t word;
    std::memcpy(&word, bytes, 4);
    EXPECT_EQ(ZKGraphics::getImagePointColor(&img, 2, 1), word);

    const std::vector<unsigned char> before(img.getData(), img.getData() + img.getDataLen());
    // (3, 0) matters because its offset in an image 3 wide is that of pixel (0, 1), so a bound on
    // the offset alone would let it through. The fives put in c show that the getter clears its
    // output rather than leaving it.
    for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}, {100000, 100000}}) {
        ZKGraphics::setImagePointColor(&img, x, y, {255, 255, 255, 255});
        c = {5, 5, 5, 5};
        ZKGraphics::getPointColor(&img, x, y, c);
        EXPECT_EQ(c, (Color4B{})) << x << "," << y;
        EXPECT_EQ(ZKGraphics::getImagePointColor(&img, x, y), 0u);
    }
    EXPECT_EQ(std::vector<unsigned char>(img.getData(), img.getData() + img.getDataLen()), before);
}
