/*
 * Renders text into bitmaps and judges them by where the visible pixels lie, with tolerances in
 * place of stored pictures. The helpers build a style, pass it to the shared rasterizer and
 * measure the bounds of the ink; the tests then compare margins, heights and pixel counts. One
 * test changes the shared resource root and search paths, which have to be put back before others
 * run. The last test checks the UTF-8 decoder and the line splitter directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/io/FileUtils.h"
#include "engine/render/FontRasterizer.h"
#include "engine/render/Utf8.h"
#include "support/TempDir.h"

using namespace stage;

namespace {

// The bounds start inside out, so the first inked pixel sets all four through min and max. Without
// ink they keep these values, so check empty() before trusting them.
struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
    long pixels = 0;
    bool empty() const { return pixels == 0; }
};

Ink inkOf(const TextBitmap& b) {
    Ink ink;
    // Only alpha, the fourth byte of a pixel, decides what is ink, and values up to 64 are ignored
    // as faint edges. In a bitmap 10 wide, pixel (2, 1) has its alpha at (1 * 10 + 2) * 4 + 3 =
    // 51.
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if (b.pixels[(static_cast<size_t>(y) * b.width + x) * 4 + 3] > 64) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
                ++ink.pixels;
            }
    return ink;
}

TextBitmap render(const std::string& text, TextStyle style) {
    return FontRasterizer::getInstance()->rasterize(text, style);
}

// A side of zero sets no limit: the default box lets the bitmap fit the text, and Size(120, 0)
// fixes the width while the height follows the lines.
TextStyle style(float size, Size box = {}, TextHAlign h = TextHAlign::Left,
                TextVAlign v = TextVAlign::Top) {
    TextStyle s;
    s.fontName = "Helvetica";
    s.fontSize = size;
    s.dimensions = box;
    s.hAlign = h;
    s.vAlign = v;
    return s;
}

TEST(FontRasterizerTest, ChineseDrawsRealGlyphsWhateverFontWasAsked) {
    TextBitmap both = render("公主", style(32));
    Ink ink = inkOf(both);
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(both.width, 50) << "two full-width characters";
    // Two missing-glyph boxes would be identical; real glyphs differ.
    TextBitmap a = render("公", style(32)), b = render("主", style(32));
    // Equal widths come first, so a difference in the bytes comes from the shapes and not from the
    // sizes.
    ASSERT_EQ(a.width, b.width);
    EXPECT_NE(a.pixels, b.pixels);
    EXPECT_GT(inkOf(a).pixels, 20);
}

TEST(FontRasterizerTest, PixelsArePremultipliedWhite) {
    TextBitmap b = render("Hello 世界", style(24));
    ASSERT_EQ(b.pixels.size(), static_cast<size_t>(b.width) * b.height * 4);
    bool partial = false;
    for (size_t i = 0; i < b.pixels.size(); i += 4) {
        // White premultiplied by its coverage has four equal bytes, such as 128, 128, 128, 128 on
        // a half-covered edge.
        ASSERT_EQ(b.pixels[i], b.pixels[i + 3]);
        ASSERT_EQ(b.pixels[i + 1], b.pixels[i + 3]);
        ASSERT_EQ(b.pixels[i + 2], b.pixels[i + 3]);
        partial |= b.pixels[i + 3] > 0 && b.pixels[i + 3] < 255;
    }
    EXPECT_TRUE(partial) << "edges are anti-aliased";
}

TEST(FontRasterizerTest, HorizontalAlignmentPlacesTheInkInTheBox) {
    for (TextHAlign h : {TextHAlign::Left, TextHAlign::Center, TextHAlign::Right}) {
        TextBitmap b = render("Tiara", style(40, Size(300, 120), h));
        ASSERT_EQ(b.width, 300);
        ASSERT_EQ(b.height, 120);
        Ink ink = inkOf(b);
        // The ink bounds are inclusive, hence the 1: with a width of 300 and ink up to column 297,
        // two columns are left.
        int leftGap = ink.left, rightGap = b.width - 1 - ink.right;
        if (h == TextHAlign::Left) {
            EXPECT_LT(leftGap, 6);
        } else if (h == TextHAlign::Right) {
            EXPECT_LT(rightGap, 6);
        } else {
            EXPECT_NEAR(leftGap, rightGap, 6);
        }
    }
}

TEST(FontRasterizerTest, VerticalAlignmentMovesTheLinesDownFromRowZero) {
    auto inkAt = [](TextVAlign v) {
        return inkOf(render("Tiara\nsalon", style(30, Size(200, 200), TextHAlign::Left, v)));
    };
    Ink top = inkAt(TextVAlign::Top), centre = inkAt(TextVAlign::Center),
        bottom = inkAt(TextVAlign::Bottom);
    EXPECT_LT(top.top, 15) << "row 0 is the top";
    EXPECT_GT(bottom.bottom, 175);
    // Centred text starts halfway between the two extremes; the tolerance of 1 absorbs integer
    // division.
    EXPECT_NEAR(centre.top, (top.top + bottom.top) / 2, 1);
    // Alignment only shifts the lines, so the height of the ink must not change.
    EXPECT_EQ(bottom.bottom - bottom.top, top.bottom - top.top);
}

TEST(FontRasterizerTest, LinesBreakAtNewlinesAndWrapToTheWidth) {
    TextBitmap one = render("one", style(20));
    TextBitmap three = render("one\ntwo\nthree", style(20));
    EXPECT_EQ(three.height, one.height * 3);

    // The second text has no spaces, so it can wrap only by breaking between characters.
    for (const char* text : {"a few short words to wrap", "很多很多的中文字没有空格也要换行"}) {
        TextBitmap wide = render(text, style(20));
        TextBitmap wrapped = render(text, style(20, Size(120, 0)));
        EXPECT_EQ(wrapped.width, 120);
        EXPECT_GE(wrapped.height, one.height * 3) << text;
        // Wrapped text must keep more than 90% of the unwrapped ink, which leaves room for small
        // edge differences but not for a lost line.
        EXPECT_GT(inkOf(wrapped).pixels * 10, inkOf(wide).pixels * 9) << "nothing lost: " << text;
        EXPECT_LT(inkOf(wrapped).right, 120);
    }
    // A word longer than the box is cut between letters rather than overflowing.
    TextBitmap longWord = render("Supercalifragilistic", style(20, Size(60, 0)));
    EXPECT_GE(longWord.height, one.height * 3);
}

TEST(FontRasterizerTest, FontFilesUnderResourcesAreUsedByName) {
    testsupport::TempDir root;
    FileUtils* fu = FileUtils::getInstance();
    std::string savedRoot = fu->getResourceRoot();
    auto savedPaths = fu->getSearchPaths();
    // A real system font is copied under a new name, so finding "ec.ttf" proves the search paths
    // were used. The test needs DejaVu Sans on the machine.
    std::string system = FontRasterizer::getInstance()->resolveFontFile("DejaVu Sans");
    ASSERT_FALSE(system.empty());
    std::filesystem::create_directories(root.path() + "fonts");
    std::filesystem::copy_file(system, root.path() + "fonts/ec.ttf");
    fu->setResourceRoot(root.path());
    fu->setSearchPaths({"image", "fonts"});
    // Clearing comes after the paths change, so nothing resolved under the old settings is used
    // again.
    FontRasterizer::getInstance()->clearCache();
    EXPECT_EQ(FontRasterizer::getInstance()->resolveFontFile("ec.ttf"),
              root.path() + "fonts/ec.ttf");
    TextStyle s = style(20);
    s.fontName = "ec.ttf";
    EXPECT_FALSE(inkOf(render("Tip 提示", s)).empty());

    testsupport::LogCapture log;
    s.fontName = "missing.ttf";
    EXPECT_FALSE(inkOf(render("still drawn", s)).empty());
    // A missing font falls back to another one and is reported once, not once per character.
    EXPECT_EQ(log.lines.size(), 1u);
    // These settings belong to singletons and outlive the test, while the temporary folder does
    // not, so the paths are restored and the cache is cleared again.
    fu->setResourceRoot(savedRoot);
    fu->setSearchPaths(savedPaths);
    FontRasterizer::getInstance()->clearCache();
}

TEST(FontRasterizerTest, EmptyAndOddInputDoNotBreak) {
    TextBitmap empty = render("", style(20));
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(empty.pixels.size(), 0u);
    EXPECT_TRUE(render("x", style(0)).pixels.empty());
    EXPECT_FALSE(inkOf(render("bad \xff\xfe bytes\ttab", style(20))).empty());
    // With a box given, empty text still produces a bitmap of the box's size.
    TextBitmap boxed = render("", style(20, Size(50, 30)));
    EXPECT_EQ(boxed.width, 50);
    EXPECT_EQ(boxed.height, 30);
    // Boxes no texture could hold give nothing, with a line; nonsense sides count as none.
    testsupport::LogCapture log;
    EXPECT_TRUE(render("big", style(20, Size(1e12f, 40))).pixels.empty());
    EXPECT_TRUE(render("big", style(20, Size(40, 1e30f))).pixels.empty());
    EXPECT_EQ(log.lines.size(), 2u);
    // Neither NaN nor a negative side limits anything, so the bitmap takes its size from the text.
    TextBitmap odd = render("x", style(20, Size(std::nanf(""), -5)));
    EXPECT_GT(odd.width, 0);
    EXPECT_EQ(odd.pixels.size(), static_cast<size_t>(odd.width) * odd.height * 4);
}

TEST(Utf8Test, DecodesAndReplacesMalformedBytes) {
    EXPECT_EQ(decodeUtf8("a公\U0001F600"), (std::u32string{U'a', U'公', U'\U0001F600'}));
    // Each byte of a bad sequence becomes its own U+FFFD, so two bytes give two replacements and
    // the three-byte surrogate below gives three.
    EXPECT_EQ(decodeUtf8("\xc0\xaf"), (std::u32string{0xFFFD, 0xFFFD}));  // overlong
    EXPECT_EQ(decodeUtf8("\xed\xa0\x80"), (std::u32string(3, 0xFFFD)));   // surrogate
    EXPECT_EQ(decodeUtf8("\xe5\x85"), (std::u32string(2, 0xFFFD)));       // truncated
    // "\r\n" counts as one break, otherwise this would give four lines.
    EXPECT_EQ(splitLines(U"a\r\nb\nc").size(), 3u);
}

}  // namespace
