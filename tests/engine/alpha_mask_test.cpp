// The alpha mask keeps a row's span, its longest opaque run and the alpha of
// the texels outside that run; whatever it leaves out, every answer must be
// the byte it was made from.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/AlphaMask.h"

using namespace stage;

namespace {

void expectSameAsBytes(const AlphaMask& m, const std::vector<uint8_t>& alpha, int w, int h) {
    ASSERT_EQ(m.bytes(), alpha);
    std::vector<uint8_t> row(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        m.expandRow(y, row.data());
        for (int x = 0; x < w; ++x) {
            const uint8_t want = alpha[static_cast<size_t>(y) * w + x];
            EXPECT_EQ(m.at(x, y), want) << "texel " << x << "," << y;
            EXPECT_EQ(row[static_cast<size_t>(x)], want) << "row " << y << " column " << x;
        }
    }
}

}  // namespace

TEST(AlphaMask, EveryTexelAnswersAsTheBytesItWasMadeFrom) {
    constexpr int w = 9;
    const std::vector<uint8_t> alpha{
        0,   0,   0,   0,   0,   0,   0,   0,   0,    // clear
        255, 255, 255, 255, 255, 255, 255, 255, 255,  // opaque
        0,   40,  200, 255, 255, 255, 130, 7,   0,    // soft edges round one run
        255, 0,   90,  255, 255, 0,   255, 255, 255,  // three runs, the last longest, a hole
        0,   3,   90,  254, 0,   1,   0,   0,   0,    // no opaque texel at all
        17,  255, 255, 255, 255, 255, 255, 255, 33,   // soft at both borders
        0,   0,   0,   0,   0,   0,   0,   0,   255,  // one opaque texel, last column
        255, 255, 128, 0,   0,   0,   0,   0,   0,    // the run at the first column
    };
    const int h = static_cast<int>(alpha.size()) / w;
    const AlphaMask m(alpha, w, h);
    EXPECT_FALSE(m.isOpaque());
    expectSameAsBytes(m, alpha, w, h);
    EXPECT_EQ(m.bounds(), (TexelBox{0, 1, 9, 8}));
    EXPECT_EQ(m.rows()[3], (TexelRowSpan{0, 9, 6, 9}));

    // The same from RGBA pixels, alpha in every fourth byte.
    std::vector<unsigned char> rgba(alpha.size() * 4, 99);
    for (size_t i = 0; i < alpha.size(); ++i) rgba[i * 4 + 3] = alpha[i];
    expectSameAsBytes(AlphaMask::ofPixels(rgba.data(), w, h), alpha, w, h);
}

TEST(AlphaMask, OpaqueAndClearPictures) {
    const std::vector<uint8_t> opaque(12, 255), clear(12, 0);
    const AlphaMask o(opaque, 4, 3);
    EXPECT_TRUE(o.isOpaque());
    EXPECT_TRUE(o.bytes().empty());
    EXPECT_EQ(o.at(3, 2), 255);
    EXPECT_EQ(o.bounds(), (TexelBox{0, 0, 4, 3}));
    EXPECT_TRUE(AlphaMask({}, 4, 3).isOpaque()) << "no bytes: opaque";
    const AlphaMask c(clear, 4, 3);
    EXPECT_FALSE(c.isOpaque());
    EXPECT_TRUE(c.bounds().empty());
    expectSameAsBytes(c, clear, 4, 3);
}

// A picture as the game's are: clear around a shape that is opaque inside
// and soft at its rim. A byte a texel was what the mask used to hold.
TEST(AlphaMask, ASoftEdgedShapeKeepsAFractionOfAByteATexel) {
    constexpr int side = 256;
    std::vector<uint8_t> alpha(static_cast<size_t>(side) * side, 0);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int dx = x - side / 2, dy = y - side / 2, d2 = dx * dx + dy * dy;
            if (d2 < 100 * 100)
                alpha[static_cast<size_t>(y) * side + x] = 255;
            else if (d2 < 110 * 110)
                alpha[static_cast<size_t>(y) * side + x] = 100;
        }
    const AlphaMask m(alpha, side, side);
    expectSameAsBytes(m, alpha, side, side);
    EXPECT_LT(m.heapBytes(), alpha.size() / 5);
}
